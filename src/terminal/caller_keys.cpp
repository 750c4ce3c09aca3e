/*
 * Cuts the caller's byte buffer into keys and measures their echo. The first byte picks the path,
 * and bytes leave the buffer only when a key is returned, so after nullopt the same call can be
 * retried with more bytes.
 */
#include "terminal/caller_keys.h"

#include "core/cells.h"
#include "core/escape_sequence.h"
#include "core/utf8.h"

namespace vellorim {
namespace {

constexpr char kEsc = '\x1b';

std::string TakeFront(std::string& pending, size_t length) {
  std::string front = pending.substr(0, length);
  pending.erase(0, length);
  return front;
}

}  // namespace

std::optional<std::string> TakeCallerKey(std::string& pending, bool quiet, Charset charset) {
  if (pending.empty()) return std::nullopt;
  if (pending[0] == kEsc) {
    EscapeSequence escape = ParseEscapeSequence(pending);
    if (escape.kind == EscapeSequence::Kind::Complete) return TakeFront(pending, escape.length);
    if (escape.kind == EscapeSequence::Kind::None) return TakeFront(pending, 1);
    if (!quiet) return std::nullopt;
    return TakeFront(pending, pending.size());  // all of it is the start of one sequence
  }
  // A malformed byte, or an unfinished character once quiet, falls through to the single-byte
  // take, so it cannot block the buffer: E2 82 on a quiet line comes out as E2, then 82.
  if (charset == Charset::Utf8 && static_cast<unsigned char>(pending[0]) >= 0x80) {
    Utf8Front front = DecodeUtf8Front(pending);
    if (front.kind == Utf8Front::Kind::Character) return TakeFront(pending, front.length);
    if (front.kind == Utf8Front::Kind::Incomplete && !quiet) return std::nullopt;
  }
  return TakeFront(pending, 1);
}

int KeyCells(std::string_view key, Charset charset) {
  if (charset == Charset::Utf8 && key.size() > 1) {
    Utf8Front front = DecodeUtf8Front(key);
    // The character must fill the whole key; otherwise bytes are counted.
    if (front.kind == Utf8Front::Kind::Character && front.length == key.size()) return CellWidth(front.character);
  }
  return static_cast<int>(key.size());
}

bool IsEscapeKey(const std::string& key) { return !key.empty() && key[0] == kEsc; }

}  // namespace vellorim
