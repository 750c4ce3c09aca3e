#include <cstddef>

#include "core/records.h"
#include "platform/host.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

// A caller who never presses Enter must not make the line, and the door's memory, grow
// without end.
constexpr size_t kMaxLineLength = 1000;

constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kDelete = 127;

bool IsBackspace(const std::string& key) {
  return key[0] == kDelete || (key.size() == 1 && key[0] == kBackspace);
}

bool IsEnter(const std::string& key) { return key.size() == 1 && key[0] == kEnter; }

void EchoLineEnd() {
  if (!LocalMode()) SerialSendText("\r\n");
  TheHost().Screen().NewLine();
}

}  // namespace

std::string ReadLine() {
  std::string line;
  for (;;) {
    std::string key = GetKey();
    if (IsBackspace(key)) {
      if (line.empty()) continue;
      EraseChars(1);  // the character goes even when the erase cannot be sent
      line.pop_back();
    } else if (IsEnter(key)) {
      EchoLineEnd();  // not counted for paging
      return line;
    } else if (line.size() + key.size() <= kMaxLineLength) {
      EchoKey(key);  // no colour sequence: it shows in the colour last given
      line += key;
    }
  }
}

}  // namespace vellorim
