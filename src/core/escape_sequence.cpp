#include "core/escape_sequence.h"

namespace vellorim {
namespace {

constexpr char kEsc = '\x1b';

bool IsFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool IsParameterByte(unsigned char c) { return c >= 0x20 && c <= 0x3F; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// A single shift's parameters are digits and separators only (ESC O 2 P, shifted F1, of
// some terminals); a blank or punctuation after ESC O starts no sequence.
bool IsSingleShiftParameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
// rxvt ends its shifted editing and function keys with '$' (ESC [ 2 $, ESC [ 2 3 $), a byte
// that would otherwise lead on to a final byte still to come.
bool EndsRxvtShiftedKey(std::string_view bytes, size_t at) {
  return bytes[at] == '$' && IsDigit(static_cast<unsigned char>(bytes[at - 1]));
}

EscapeSequence Incomplete() { return {EscapeSequence::Kind::Incomplete, 0, 0, {}, 0}; }

// For ESC [ 5 ; 7 R the length is 6, so the parameters are the 3 bytes "5;7" and the final byte is
// R. After ESC O the length is 3 and the parameters are empty.
EscapeSequence Complete(std::string_view bytes, size_t length) {
  return {EscapeSequence::Kind::Complete, length, bytes[1], bytes.substr(2, length - 3), bytes[length - 1]};
}

}  // namespace

EscapeSequence ParseEscapeSequence(std::string_view bytes) {
  if (bytes.empty() || bytes[0] != kEsc) return {};
  if (bytes.size() == 1) return Incomplete();
  if (bytes[1] == 'O') {
    for (size_t i = 2; i < bytes.size() && i < kEscapeSequenceLengthLimit; ++i) {
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (IsFinalByte(c)) return Complete(bytes, i + 1);
      if (!IsSingleShiftParameter(c)) return {};
    }
    if (bytes.size() >= kEscapeSequenceLengthLimit) return {};
    return Incomplete();
  }
  if (bytes[1] != '[') return {};
  // The Linux console's F1 to F5: ESC [ [ and a letter.
  if (bytes.size() >= 3 && bytes[2] == '[') {
    if (bytes.size() == 3) return Incomplete();
    return IsFinalByte(static_cast<unsigned char>(bytes[3])) ? Complete(bytes, 4) : EscapeSequence{};
  }
  for (size_t i = 2; i < bytes.size() && i < kEscapeSequenceLengthLimit; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (IsFinalByte(c) || EndsRxvtShiftedKey(bytes, i)) return Complete(bytes, i + 1);
    if (!IsParameterByte(c)) return {};
  }
  if (bytes.size() >= kEscapeSequenceLengthLimit) return {};
  return Incomplete();
}

}  // namespace vellorim
