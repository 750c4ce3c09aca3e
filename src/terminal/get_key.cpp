#include <optional>

#include "core/diversions.h"
#include "core/records.h"
#include "platform/host.h"
#include "terminal/caller_keys.h"
#include "terminal/input.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

// How long the rest of a key's bytes may take to follow its start (ESC, or the lead byte of
// a UTF-8 character) before the start is taken as it stands: a lone ESC is the Esc key.
constexpr int kKeyQuietMs = 100;

// Takes the caller's bytes until they make a whole key.
std::optional<std::string> CallerKey(bool quiet) {
  std::string& pending = Terminal.CallerBytes;
  for (;;) {
    if (std::optional<std::string> key = TakeCallerKey(pending, false, Terminal.CallerCharset)) return key;
    if (SerialDataReady() == 0) break;
    pending.push_back(static_cast<char>(SerialReadByte()));
  }
  if (!quiet) return std::nullopt;
  return TakeCallerKey(pending, true, Terminal.CallerCharset);
}

}  // namespace

// Polls the local keyboard and, with a caller connected, the line. While a caller is
// connected only the caller types: local keys are read and dropped.
std::string GetKey() {
  Host& host = TheHost();
  bool quiet = false;  // the last wait was a quiet time after the start of a key
  for (;;) {
    std::optional<std::string> key = host.ReadKey();
    if (LocalMode()) {
      if (key && !key->empty()) return *key;
      if (host.KeyboardEnded()) throw LocalInputEnded{};
    } else if (std::optional<std::string> caller_key = CallerKey(quiet)) {
      return *caller_key;
    }
    quiet = !Terminal.CallerBytes.empty();
    host.WaitForInput(quiet ? kKeyQuietMs : -1);
  }
}

}  // namespace vellorim
