// The escape-sequence parser and the split of the caller's bytes into keys, on any bytes:
// the first byte chooses the caller's character set, the rest are what the line delivered.
// Keys taken in order, the last ones once the line has gone quiet, give back every byte.
#include <cstdlib>
#include <string>

#include "core/escape_sequence.h"
#include "fuzz/fuzz_door.h"
#include "terminal/caller_keys.h"

namespace {

void CheckSequence(std::string_view bytes) {
  vellorim::EscapeSequence escape = vellorim::ParseEscapeSequence(bytes);
  if (escape.kind != vellorim::EscapeSequence::Kind::Complete) return;
  if (escape.length < 3 || escape.length > bytes.size() || escape.length > vellorim::kEscapeSequenceLengthLimit) {
    std::abort();
  }
  if (escape.final_byte != bytes[escape.length - 1] || escape.parameters.size() != escape.length - 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view bytes = vellorim::fuzzing::BytesOf(data, size);
  vellorim::Charset charset = bytes[0] & 1 ? vellorim::Charset::Utf8 : vellorim::Charset::Cp437;
  std::string pending(bytes.substr(1));
  std::string joined;
  for (bool quiet : {false, true}) {
    while (std::optional<std::string> key = vellorim::TakeCallerKey(pending, quiet, charset)) {
      if (key->empty()) std::abort();
      CheckSequence(*key);
      joined += *key;
    }
  }
  if (!pending.empty() || joined != bytes.substr(1)) std::abort();
  return 0;
}
