/*
 * Waits for keys and builds a typed line from them, with ReadLine echoing each edit on the local
 * screen and, outside local mode, to the caller.
 */
#include "terminal/input.h"

#include <optional>

#include "control/call_state.h"
#include "control/diversions.h"
#include "platform/host.h"
#include "terminal/output.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {

std::string GetKey() {
  Host& host = TheHost();
  for (;;) {
    std::optional<std::string> key = host.ReadKey();
    if (LocalMode()) {
      // Tested before KeyboardEnded, so a key already read is still delivered when the input has
      // ended.
      if (key) return *key;
      if (host.KeyboardEnded()) throw LocalInputEnded{};
    } else if (SerialDataReady()) {
      return std::string(1, static_cast<char>(SerialReadByte()));
    }
    host.WaitForInput(-1);
  }
}

std::string ReadLine() {
  std::string line;
  for (;;) {
    std::string key = GetKey();
    if (key[0] == 127) key = "\b";
    if (key == "\b") {
      // Nothing typed is left to erase, and going on would rub out the prompt and pop an empty
      // string.
      if (line.empty()) continue;
      EraseChars(1);
      line.pop_back();
    } else if (key == "\r") {
      if (!LocalMode()) SerialSendText("\r\n");
      TheHost().Screen().NewLine();
      return line;
    } else {
      if (!LocalMode()) SerialSendText(key);
      TheHost().Screen().Write(key);
      line += key;
    }
  }
}

void PagePause() { Terminal.LineCount = 0; }

}  // namespace vellorim
