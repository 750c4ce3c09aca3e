#include "terminal/read_line.h"

#include <cstddef>

#include "core/records.h"
#include "core/utf8.h"
#include "terminal/caller_keys.h"
#include "terminal/get_key.h"
#include "terminal/output.h"

namespace vellorim {
namespace {

// A caller who never presses Enter must not make the line, and the door's memory, grow
// without end.
constexpr size_t kLineLengthLimit = 1000;

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kDelete = 127;

bool IsBackspace(const std::string& key) { return key[0] == kDelete || (key.size() == 1 && key[0] == kBackspace); }

bool IsEnter(const std::string& key) { return key.size() == 1 && key[0] == kEnter; }

// A UTF-8 caller's character of several bytes was one key and goes as one.
size_t LastCharacterLength(const std::string& line) {
  if (KeysCharset() != Charset::Utf8) return 1;
  size_t start = line.size() - 1;
  while (start > 0 && line.size() - start < 4 && (static_cast<unsigned char>(line[start]) & 0xC0) == 0x80) --start;
  Utf8Front front = DecodeUtf8Front(std::string_view(line).substr(start));
  return front.kind == Utf8Front::Kind::Character && front.length == line.size() - start ? front.length : 1;
}

}  // namespace

std::string ReadLine() {
  std::string line;
  for (;;) {
    std::string key = GetKey();
    if (IsEscapeKey(key)) continue;  // a cursor or function key has no place in a line
    if (IsBackspace(key)) {
      if (line.empty()) continue;
      size_t length = LastCharacterLength(line);
      // The character goes even when the erase cannot be sent.
      EraseEcho(KeyCells(std::string_view(line).substr(line.size() - length), KeysCharset()));
      line.erase(line.size() - length);
      if (Terminal.Prompt) Terminal.Prompt->typed.erase(Terminal.Prompt->typed.size() - length);
    } else if (IsEnter(key)) {
      EchoLineEnd();  // not counted for paging
      return line;
    } else if (line.size() + key.size() <= kLineLengthLimit) {
      EchoKey(key);  // no colour sequence: it shows in the colour last given
      line += key;
      if (Terminal.Prompt) Terminal.Prompt->typed += key;
    }
  }
}

}  // namespace vellorim
