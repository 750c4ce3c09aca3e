#include <optional>

#include "core/diversions.h"
#include "core/records.h"
#include "platform/host.h"
#include "terminal/input.h"
#include "terminal/operator_keys.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {

// Polls the local keyboard and, with a caller connected, the line. While a caller is
// connected only the caller types: local keys are the operator's (operator_keys.h).
std::string GetKey() {
  Host& host = TheHost();
  for (;;) {
    std::optional<std::string> key = host.ReadKey();
    if (LocalMode()) {
      if (key && !key->empty()) return *key;
      if (host.KeyboardEnded()) throw LocalInputEnded{};
    } else {
      if (key) TakeOperatorKey(*key);
      if (SerialDataReady()) return std::string(1, static_cast<char>(SerialReadByte()));
    }
    host.WaitForInput(LocalMode() ? -1 : OperatorKeysWaitLimitMs());
  }
}

}  // namespace vellorim
