// The board's drop file, read into the caller's profile.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/records.h"

namespace vellorim {

// The layouts of the drop files the door reads.
enum class DropFileLayout { DoorSys, CallinfoBbs, Door32Sys, Dorinfo };

struct DropFile {
  DropFileLayout layout;
  const char* name;
};
// In the order start-up looks for them; a node's DORINFOn.DEF, in the Dorinfo layout, comes
// before DORINFO1.DEF.
inline constexpr std::array<DropFile, 4> kDropFiles = {{{DropFileLayout::DoorSys, "DOOR.SYS"},
                                                        {DropFileLayout::CallinfoBbs, "CALLINFO.BBS"},
                                                        {DropFileLayout::Door32Sys, "DOOR32.SYS"},
                                                        {DropFileLayout::Dorinfo, "DORINFO1.DEF"}}};

// The layout that a path's last component names in any case (DORINFOn.DEF for any n); none
// for any other name.
std::optional<DropFileLayout> LayoutOfFileName(std::string_view path);
// The layout's name as DropFileName holds it: its file's name, DORINFO1.DEF for every
// DORINFOn.DEF; empty for none.
std::string LayoutName(std::optional<DropFileLayout> layout);
// Fills Caller from the drop file at a path, in the layout its name selects, or under a name
// of its own the layout its lines show; sets DropFileName to the layout's name. Gives
// DropFileWrongFormat for a file whose layout cannot be told, or a DOOR32.SYS with a line
// missing or a line it cannot tell, else None.
[[nodiscard]] StartupFailureKind ReadDropFile(const std::string& file_name);
// A DOOR32.SYS for a remote call: comm type 1 or 2 and a descriptor number as its handle.
bool Door32NamesHandle(const std::string& file_name);

}  // namespace vellorim
