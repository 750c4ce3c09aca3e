// The board's drop file, read into the caller's profile.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/records.h"

namespace vellorim {

// The three drop files, in the order start-up looks for them; after them the node's
// DORINFOn.DEF, in the layout of kDorinfoName.
inline constexpr std::array<const char*, 3> kDropFileNames = {"DOOR.SYS", "CALLINFO.BBS", "DOOR32.SYS"};
inline constexpr char kDorinfoName[] = "DORINFO1.DEF";

// The layout (of kDropFileNames or kDorinfoName) that a path's last component names in any
// case (DORINFOn.DEF for any n); empty for any other name.
std::string DropFileLayoutName(std::string_view path);
// Fills Caller from the drop file at a path, in the layout its name selects, or under a name
// of its own the layout its lines show; sets DropFileName to the layout. Gives
// DropFileWrongFormat for a file whose layout cannot be told, or a DOOR32.SYS with a line
// missing or a line it cannot tell, else None.
[[nodiscard]] StartupFailureKind ReadDropFile(const std::string& file_name);

}  // namespace vellorim
