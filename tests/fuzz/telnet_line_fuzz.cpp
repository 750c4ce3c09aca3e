// The telnet protocol on any bytes from the caller, delivered in pieces whose sizes come from
// the first byte: the keys are never more than the bytes, and a subnegotiation's bytes, once
// past the bound, never come out as keys however long it goes on.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_door.h"
#include "linux/telnet_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view bytes = vellorim::fuzzing::BytesOf(data, size).substr(1);
  size_t piece = static_cast<size_t>(data[0] % 16) + 1;
  std::string output;
  vellorim::TelnetLine line(output);
  line.StartNegotiation();
  std::string keys;
  for (size_t at = 0; at < bytes.size(); at += piece) line.Receive(bytes.substr(at, piece), keys);
  if (keys.size() > bytes.size()) std::abort();
  if (line.WindowRows() < 0 || line.WindowRows() > 0xFFFF) std::abort();
  // The same bytes, without an IAC among them, inside an endless subnegotiation: nothing of
  // them may reach the keys, however far past the bound they go.
  std::string inside;
  for (char byte : bytes) {
    if (byte != '\xFF') inside.push_back(byte);
  }
  vellorim::TelnetLine endless(output);
  std::string none;
  endless.Receive("\xFF\xFA\x18" + std::string(5000, 'x'), none);
  for (size_t at = 0; at < inside.size(); at += piece) endless.Receive(inside.substr(at, piece), none);
  if (!none.empty()) std::abort();
  return 0;
}
