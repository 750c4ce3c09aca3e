// A scripted telnet client: the caller's side of a telnet line, written byte by byte as a
// telnet client sends them, over any descriptor (a socket or the far side of a
// pseudo-terminal). It keeps every byte the door sent, commands included.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "e2e/door_process.h"

namespace vellorim::e2e {

using std::chrono::milliseconds;

namespace telnet {
inline constexpr char kIac = '\xFF';
inline constexpr char kWill = '\xFB', kWont = '\xFC', kDo = '\xFD', kDont = '\xFE';
inline constexpr char kSb = '\xFA', kSe = '\xF0', kNop = '\xF1', kIp = '\xF4', kAo = '\xF5', kAyt = '\xF6';
inline constexpr char kBinary = 0, kEcho = 1, kSga = 3, kTimingMark = 6, kTerminalType = 24, kNaws = 31;

// IAC, the verb and the option.
inline std::string Command(char verb, char option) { return {kIac, verb, option}; }
inline std::string Command(char verb) { return {kIac, verb}; }

// What the door offers as a line becomes telnet.
inline std::string DoorOffers() {
  return Command(kWill, kEcho) + Command(kWill, kSga) + Command(kDo, kSga) + Command(kWill, kBinary) +
         Command(kDo, kBinary) + Command(kDo, kNaws);
}
}  // namespace telnet

class TelnetClient {
 public:
  explicit TelnetClient(int fd) : fd_(fd) {}
  // On the caller's end of a socket line, knowing the door's end, so that a send can wait
  // until the door has read it.
  explicit TelnetClient(const SocketLine& line) : fd_(line.caller), door_end_(line.door) {}

  // What a client in character mode asks at connect: the door to echo and to suppress
  // go-ahead, itself to suppress go-ahead; and its window size and terminal type.
  static std::string CharacterModeRequests();

  void Send(std::string_view bytes) const;
  // Sends the bytes and waits until the door has read them all (on a socket line); false when
  // it did not within a few seconds.
  [[nodiscard]] bool SendAndWaitTaken(std::string_view bytes) const;
  // Sends the bytes in two writes, the second once the door has read the first, so the door
  // reads them apart (on a socket line); false when it did not read the first.
  [[nodiscard]] bool SendSplit(std::string_view first, std::string_view second) const;
  // Reads until what the door sent contains text after position from; false at the limit.
  bool ReadUntil(std::string_view text, milliseconds limit = milliseconds(3000), size_t from = 0);
  // Waits the time and tells whether the door sent nothing meanwhile.
  bool QuietFor(milliseconds time);

  std::string received;

 private:
  int fd_;
  int door_end_ = -1;
};

}  // namespace vellorim::e2e
