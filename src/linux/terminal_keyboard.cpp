#include "linux/terminal_keyboard.h"

#include <algorithm>

#include "core/cp437.h"
#include "core/escape_sequence.h"
#include "core/scan_codes.h"
#include "core/utf8.h"
#include "linux/terminfo.h"

namespace vellorim {
namespace {

constexpr char kEsc = '\x1b';

struct NamedKey {
  const char* capability;
  uint8_t scan_code;
};

constexpr NamedKey kNamedKeys[] = {
    {"kcuu1", scan_code::kUp},     {"kcud1", scan_code::kDown},   {"kcub1", scan_code::kLeft},
    {"kcuf1", scan_code::kRight},  {"khome", scan_code::kHome},   {"kend", scan_code::kEnd},
    {"kpp", scan_code::kPageUp},   {"knp", scan_code::kPageDown}, {"kich1", scan_code::kInsert},
    {"kdch1", scan_code::kDelete}, {"kf1", scan_code::kF1},       {"kf2", scan_code::kF2},
    {"kf3", scan_code::kF3},       {"kf4", scan_code::kF4},       {"kf5", scan_code::kF5},
    {"kf6", scan_code::kF6},       {"kf7", scan_code::kF7},       {"kf8", scan_code::kF8},
    {"kf9", scan_code::kF9},       {"kf10", scan_code::kF10},
};

// Alt with a letter reaches a terminal program as ESC and the letter. Only the operator's
// Alt-H is known.
const KeySequence kAltKeys[] = {{"\x1bh", scan_code::kAltH}, {"\x1bH", scan_code::kAltH}};

std::string TakeFront(std::string& pending, size_t length) {
  std::string front = pending.substr(0, length);
  pending.erase(0, length);
  return front;
}

}  // namespace

std::vector<KeySequence> TerminfoKeySequences() {
  std::vector<KeySequence> sequences;
  for (const NamedKey& key : kNamedKeys) {
    std::string bytes = terminfo::String(key.capability);
    // An empty sequence would match every input and take no bytes from it.
    if (bytes.empty()) continue;
    sequences.push_back({bytes, key.scan_code});
    // ESC O A also gets ESC [ A, and the other way round; ESC [ 5 ~ has four bytes and gets no
    // twin.
    if (bytes.size() == 3 && bytes[0] == kEsc && (bytes[1] == 'O' || bytes[1] == '[')) {
      bytes[1] = bytes[1] == 'O' ? '[' : 'O';
      sequences.push_back({bytes, key.scan_code});
    }
  }
  sequences.insert(sequences.end(), std::begin(kAltKeys), std::end(kAltKeys));
  return sequences;
}

KeyDecoder::KeyDecoder(std::vector<KeySequence> sequences) : sequences_(std::move(sequences)) {
  // With the longest first, a sequence that is the start of another cannot match in its place.
  std::stable_sort(sequences_.begin(), sequences_.end(),
                   [](const KeySequence& a, const KeySequence& b) { return a.bytes.size() > b.bytes.size(); });
}

std::optional<std::string> KeyDecoder::Next(std::string& pending, bool input_paused) const {
  while (!pending.empty()) {
    bool may_complete = false;
    for (const KeySequence& key : sequences_) {
      if (pending.starts_with(key.bytes)) {
        pending.erase(0, key.bytes.size());
        return std::string{'\0', static_cast<char>(key.scan_code)};
      }
      if (key.bytes.starts_with(pending)) may_complete = true;
    }
    EscapeSequence escape = ParseEscapeSequence(pending);
    // A lone ESC waits here for more bytes; once input has paused it falls through and is returned
    // below as a single byte.
    if ((may_complete || escape.kind == EscapeSequence::Kind::Incomplete) && !input_paused) return std::nullopt;
    if (escape.kind == EscapeSequence::Kind::Complete) {
      pending.erase(0, escape.length);  // a key the door has no code for
      continue;
    }
    Utf8Front front = DecodeUtf8Front(pending);
    if (front.kind == Utf8Front::Kind::Invalid || static_cast<unsigned char>(pending[0]) < 0x80) {
      return TakeFront(pending, 1);  // ASCII, or not UTF-8: the byte as it came
    }
    if (front.kind == Utf8Front::Kind::Incomplete) {
      if (!input_paused) return std::nullopt;
      return TakeFront(pending, 1);
    }
    pending.erase(0, front.length);
    // é arrives as the bytes C3 A9 and leaves as the single byte 82 (hex); a character without
    // such a byte is already erased, so the loop goes on to the next key.
    if (std::optional<uint8_t> byte = Cp437Byte(front.character)) return std::string(1, static_cast<char>(*byte));
  }
  return std::nullopt;
}

}  // namespace vellorim
