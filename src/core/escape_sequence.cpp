#include "core/escape_sequence.h"

namespace vellorim {
namespace {

constexpr char kEsc = '\x1b';

bool IsFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool IsParameterByte(unsigned char c) { return c >= 0x20 && c <= 0x3F; }

EscapeSequence Incomplete() { return {EscapeSequence::Kind::Incomplete, 0, 0, {}, 0}; }

EscapeSequence Complete(std::string_view bytes, size_t length) {
  return {EscapeSequence::Kind::Complete, length, bytes[1], bytes.substr(2, length - 3), bytes[length - 1]};
}

}  // namespace

EscapeSequence ParseEscapeSequence(std::string_view bytes) {
  if (bytes.empty() || bytes[0] != kEsc) return {};
  if (bytes.size() == 1) return Incomplete();
  if (bytes[1] == 'O') {
    if (bytes.size() == 2) return Incomplete();
    return IsFinalByte(static_cast<unsigned char>(bytes[2])) ? Complete(bytes, 3) : EscapeSequence{};
  }
  if (bytes[1] != '[') return {};
  for (size_t i = 2; i < bytes.size() && i < kEscapeSequenceLengthLimit; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (IsFinalByte(c)) return Complete(bytes, i + 1);
    if (!IsParameterByte(c)) return {};
  }
  if (bytes.size() >= kEscapeSequenceLengthLimit) return {};
  return Incomplete();
}

}  // namespace vellorim
