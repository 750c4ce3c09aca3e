#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "caller/caller_profile.h"
#include "core/diversions.h"
#include "core/read_number.h"
#include "platform/text_file.h"

namespace vellorim {


namespace {

constexpr int kLinesRead = 36;

// The line (counted from 1) that holds each field in one layout; 0: the layout has none.
struct DropFileLayout {
  int full_name, connect_speed, security_level, minutes_remaining, graphics_mode, page_length,
      data_bits, port_mode, port_name, port_speed, authorized_until;
};

constexpr DropFileLayout kCallinfoLayout{1, 2, 4, 5, 6, 23, 27, 28, 29, 31, 34};
constexpr DropFileLayout kDoorSysLayout{10, 2, 15, 19, 20, 21, 3, 1, 1, 5, 0};

// The board's speed codes and the speed each stands for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSpeedCodes{{
    {"0", "2400"}, {"1", "300"}, {"2", "1200"}, {"3", "9600"}, {"4", "19200"}, {"5", "38400"}}};

using DropFileLines = std::array<std::string, kLinesRead + 1>;  // [0] stays empty

DropFileLines ReadFirstLines(const std::string& file_name) {
  TextFileReader file = OpenDosTextFile(file_name);
  DropFileLines lines;
  std::string_view line;
  for (int number = 1; number <= kLinesRead && file.NextLine(line); ++number) lines[number] = line;
  return lines;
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

void CopyFields(const DropFileLines& lines, const DropFileLayout& layout) {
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

void Normalise() {
  for (const auto& [code, speed] : kSpeedCodes) {
    if (Caller.ConnectSpeed == code) {
      Caller.ConnectSpeed = speed;
      break;
    }
  }
  Caller.Parity = Caller.DataBits == 7 ? 2 : 0;  // even parity for seven data bits
  Caller.PortName = Caller.PortName.substr(0, 4);
  Caller.PortMode = Caller.PortMode == "COM0:" ? "LOCAL" : "REMOTE";
  if (Caller.GraphicsMode.find("GR") != std::string::npos ||
      Caller.GraphicsMode.find("RIP") != std::string::npos) {
    Caller.GraphicsMode = "COLOR";
  }
}

}  // namespace

void ReadDropFile(const std::string& file_name) {
  DropFileLines lines = ReadFirstLines(file_name);
  if (file_name.find("CALLINFO") != std::string::npos) CopyFields(lines, kCallinfoLayout);
  if (file_name.find("DOOR.SYS") != std::string::npos) CopyFields(lines, kDoorSysLayout);
  Normalise();
}

}  // namespace vellorim
