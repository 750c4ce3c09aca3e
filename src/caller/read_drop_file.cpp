#include "caller/read_drop_file.h"

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/ascii.h"
#include "core/diversions.h"
#include "core/path.h"
#include "core/read_number.h"
#include "core/trim.h"
#include "platform/dos_names.h"
#include "platform/text_file.h"

namespace vellorim {
namespace {

constexpr int kLinesRead = 36;

// The line (counted from 1) that holds each field in one layout; 0: the layout has none.
struct FieldLines {
  int full_name, connect_speed, security_level, minutes_remaining, graphics_mode, page_length, data_bits, port_mode,
      port_name, port_speed, authorized_until;
};

constexpr FieldLines kCallinfoLines{1, 2, 4, 5, 6, 23, 27, 28, 29, 31, 34};
constexpr FieldLines kDoorSysLines{10, 2, 15, 19, 20, 21, 3, 1, 1, 5, 0};
constexpr int kDoorSysNodeLine = 4;

// The board's speed codes and the speed each stands for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSpeedCodes{
    {{"0", "2400"}, {"1", "300"}, {"2", "1200"}, {"3", "9600"}, {"4", "19200"}, {"5", "38400"}}};

using DropFileLines = std::array<std::string, kLinesRead + 1>;  // [0] stays empty

// The first lines of the file, and how many it has of them.
std::pair<DropFileLines, int> ReadFirstLines(const std::string& file_name) {
  TextFileReader file = OpenDosTextFile(file_name);
  DropFileLines lines;
  std::string_view line;
  int count = 0;
  while (count < kLinesRead && file.NextLine(line)) lines[++count] = line;
  return {lines, count};
}

int32_t NumberOf(const std::string& line) { return RoundedToNearest(ReadNumber(line)); }

// A 16-bit field: a value it cannot hold ends the call as an overflow rather than wrapping.
int16_t SmallNumberOf(const std::string& line) {
  int32_t value = NumberOf(line);
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
    throw DoorFailure(failure_code::kOverflow);
  }
  return static_cast<int16_t>(value);
}

// DOOR32.SYS lines, one field each.
enum Door32Line {
  kCommType = 1,
  kCommHandle,
  kLineSpeed,
  kUserRealName = 6,
  kSecurity = 8,
  kMinutesLeft,
  kEmulation,
  kNode,
  kDoor32Lines = kNode
};
constexpr int kDoor32PageLength = 23;  // the file has no page length
constexpr std::array<const char*, 3> kCommTypeNames = {"Local", "Serial", "Telnet"};

// A whole number written in decimal digits only, blanks around it allowed.
std::optional<int> PlainNumber(std::string_view text) { return ReadDecimalDigits(WithoutBlanksAround(text)); }

// Fills the fields from a DOOR32.SYS; false when a line is missing or the line cannot be
// told: a comm type other than 0 local, 1 serial, 2 telnet, or a remote call's handle that
// is no descriptor number.
bool CopyDoor32Fields(const DropFileLines& lines, int line_count) {
  std::optional<int> comm_type = PlainNumber(lines[kCommType]);
  std::optional<int> handle = PlainNumber(lines[kCommHandle]);
  if (line_count < kDoor32Lines || !comm_type || *comm_type > 2 || (*comm_type != 0 && !handle)) return false;
  Caller.CommType = static_cast<int16_t>(*comm_type);
  Caller.CommHandle = *comm_type == 0 ? -1 : *handle;
  Caller.PortMode = *comm_type == 0 ? "LOCAL" : "REMOTE";
  Caller.PortName = kCommTypeNames[*comm_type];
  Caller.ConnectSpeed = Caller.PortSpeed = lines[kLineSpeed];
  Caller.FullName = lines[kUserRealName];
  Caller.SecurityLevel = NumberOf(lines[kSecurity]);
  Caller.MinutesRemaining = NumberOf(lines[kMinutesLeft]);
  Caller.GraphicsMode = NumberOf(lines[kEmulation]) == 0 ? "" : "COLOR";
  Caller.NodeNumber = NumberOf(lines[kNode]);
  Caller.PageLength = kDoor32PageLength;
  Caller.PageLengthFollowsWindow = true;
  return true;
}

void CopyFields(const DropFileLines& lines, const FieldLines& layout) {
  Caller.FullName = lines[layout.full_name];
  Caller.ConnectSpeed = lines[layout.connect_speed];
  Caller.SecurityLevel = NumberOf(lines[layout.security_level]);
  Caller.MinutesRemaining = NumberOf(lines[layout.minutes_remaining]);
  Caller.GraphicsMode = lines[layout.graphics_mode];
  Caller.PageLength = NumberOf(lines[layout.page_length]);
  Caller.DataBits = SmallNumberOf(lines[layout.data_bits]);
  Caller.PortMode = lines[layout.port_mode];
  Caller.PortName = lines[layout.port_name];
  Caller.PortSpeed = lines[layout.port_speed];
  Caller.AuthorizedUntil = lines[layout.authorized_until];
}

// DORINFO1.DEF lines, one field each; the BBS name, the sysop's names, the networked flag,
// the location and the FOSSIL flag are not used (MIRALCON.CFG says FOSSIL= for every drop file).
enum DorinfoLine {
  kComPort = 4,
  kSpeedLine,
  kCallerFirstName = 7,
  kCallerLastName,
  kGraphics = 10,
  kDorinfoSecurity,
  kDorinfoMinutes
};
constexpr int kDorinfoPageLength = 23;  // the file has no page length

// "COM0" (a colon after it allowed, any case) is a local call; the speed line reads
// "2400 BAUD,N,8,1": the speed, the parity letter, the data bits and the stop bits.
void CopyDorinfoFields(const DropFileLines& lines) {
  std::string port = UpperCasedAscii(WithoutBlanksAround(lines[kComPort]));
  Caller.PortMode = port == "COM0" || port == "COM0:" ? "LOCAL" : "REMOTE";
  Caller.PortName = port.substr(0, 4);
  std::string_view speed_line = lines[kSpeedLine];
  Caller.ConnectSpeed = Caller.PortSpeed =
      std::to_string(NumberOf(std::string(speed_line.substr(0, speed_line.find(',')))));
  size_t data_bits = speed_line.find(',', speed_line.find(',') + 1);
  Caller.DataBits =
      data_bits == std::string_view::npos ? 8 : SmallNumberOf(std::string(speed_line.substr(data_bits + 1)));
  Caller.Parity = Caller.DataBits == 7 ? 2 : 0;  // even parity for seven data bits, as for DOOR.SYS
  std::string first(WithoutBlanksAround(lines[kCallerFirstName])), last(WithoutBlanksAround(lines[kCallerLastName]));
  Caller.FullName = last.empty() ? first : first + " " + last;
  Caller.GraphicsMode = NumberOf(lines[kGraphics]) == 0 ? "" : "COLOR";
  Caller.SecurityLevel = NumberOf(lines[kDorinfoSecurity]);
  Caller.MinutesRemaining = NumberOf(lines[kDorinfoMinutes]);
  Caller.PageLength = kDorinfoPageLength;
}

bool IsComPort(std::string_view text, bool with_colon) {
  if (text.size() < 4 || UpperCasedAscii(text.substr(0, 3)) != "COM") return false;
  size_t digits = text.find_first_not_of("0123456789", 3);
  if (digits == 3) return false;
  return with_colon ? digits == text.size() - 1 && text.back() == ':' : digits == std::string_view::npos;
}

// The layout a file's lines show, for a drop file under a name of its own (node3.sys):
// DOOR32.SYS starts with its comm type and handle, DOOR.SYS with its port ("COM1:"),
// DORINFO1.DEF has its port in line 4 and its speed line in line 5, CALLINFO.BBS its port
// in line 28. None when the lines show none of these.
std::optional<DropFileLayout> LayoutOfLines(const DropFileLines& lines) {
  std::optional<int> comm_type = PlainNumber(lines[kCommType]);
  if (comm_type && *comm_type <= 2 && PlainNumber(lines[kCommHandle])) return DropFileLayout::Door32Sys;
  if (IsComPort(lines[1], true)) return DropFileLayout::DoorSys;
  if (IsComPort(WithoutBlanksAround(lines[kComPort]), false) &&
      UpperCasedAscii(lines[kSpeedLine]).find("BAUD") != std::string::npos) {
    return DropFileLayout::Dorinfo;
  }
  if (IsComPort(lines[28], true)) return DropFileLayout::CallinfoBbs;
  return std::nullopt;
}

void NormaliseSpeed() {
  for (const auto& [code, speed] : kSpeedCodes) {
    if (Caller.ConnectSpeed == code) {
      Caller.ConnectSpeed = speed;
      break;
    }
  }
}

void Normalise() {
  NormaliseSpeed();
  Caller.Parity = Caller.DataBits == 7 ? 2 : 0;  // even parity for seven data bits
  Caller.PortName = Caller.PortName.substr(0, 4);
  Caller.PortMode = Caller.PortMode == "COM0:" ? "LOCAL" : "REMOTE";
  if (Caller.GraphicsMode.find("GR") != std::string::npos || Caller.GraphicsMode.find("RIP") != std::string::npos) {
    Caller.GraphicsMode = "COLOR";
  }
}

}  // namespace

std::optional<DropFileLayout> LayoutOfFileName(std::string_view path) {
  std::string_view name = FileNameOf(path);
  for (const DropFile& known : kDropFiles) {
    if (SameDosName(name, known.name)) return known.layout;
  }
  if (MatchesDosPattern(name, "DORINFO*.DEF")) return DropFileLayout::Dorinfo;
  return std::nullopt;
}

std::string LayoutName(std::optional<DropFileLayout> layout) {
  for (const DropFile& file : kDropFiles) {
    if (file.layout == layout) return file.name;
  }
  return "";
}

StartupFailureKind ReadDropFile(const std::string& file_name) {
  auto [lines, line_count] = ReadFirstLines(file_name);
  std::optional<DropFileLayout> layout = LayoutOfFileName(file_name);
  if (!layout) layout = LayoutOfLines(lines);
  Call.DropFileName = LayoutName(layout);
  if (!layout) return StartupFailureKind::DropFileWrongFormat;
  switch (*layout) {
    case DropFileLayout::Dorinfo: CopyDorinfoFields(lines); return StartupFailureKind::None;
    case DropFileLayout::Door32Sys:
      if (!CopyDoor32Fields(lines, line_count)) return StartupFailureKind::DropFileWrongFormat;
      NormaliseSpeed();
      return StartupFailureKind::None;
    case DropFileLayout::CallinfoBbs: CopyFields(lines, kCallinfoLines); break;
    case DropFileLayout::DoorSys:
      CopyFields(lines, kDoorSysLines);
      Caller.NodeNumber = NumberOf(lines[kDoorSysNodeLine]);
      break;
  }
  Normalise();
  return StartupFailureKind::None;
}

bool Door32NamesHandle(const std::string& file_name) {
  auto [lines, line_count] = ReadFirstLines(file_name);
  std::optional<int> comm_type = PlainNumber(lines[kCommType]);
  return comm_type && (*comm_type == 1 || *comm_type == 2) && PlainNumber(lines[kCommHandle]);
}

}  // namespace vellorim
