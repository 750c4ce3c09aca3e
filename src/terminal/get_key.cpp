#include "terminal/get_key.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "caller/caller_profile.h"
#include "core/diversions.h"
#include "core/escape_sequence.h"
#include "core/records.h"
#include "platform/host.h"
#include "terminal/caller_keys.h"
#include "terminal/operator_keys.h"
#include "terminal/output.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

// However far off the next limit is, a wait wakes this often to read the clock again, so a
// time of day set forward past the caller's time ends the call within a second.
constexpr int64_t kWaitLimitMs = 60000;
constexpr int64_t kClockLookIntervalMs = 1000;

// When the idle warning comes: with a minute left, or halfway for a limit under two minutes;
// none for a limit too short to halve.
int64_t WarningAfterMs(int64_t idle_ms) { return idle_ms >= 120000 ? idle_ms - 60000 : idle_ms / 2; }

// The shorter of two waits in milliseconds, -1 meaning no limit.
int Sooner(int a, int b) { return a < 0 ? b : (b < 0 ? a : std::min(a, b)); }

std::string Seconds(int64_t count) { return std::to_string(count) + (count == 1 ? " second" : " seconds"); }

// The limits of one wait for a key: the caller's authorised time, read afresh at every
// wake, and the idle limit, which counts from the start of the wait, since every key ends
// a wait. Neither applies once an exit has started.
class WaitLimits {
 public:
  explicit WaitLimits(Host& host)
      : host_(host),
        started_ms_(host.SteadyMilliseconds()),
        idle_ms_(int64_t{Config.IdleSeconds} * 1000),
        warned_(WarningAfterMs(idle_ms_) == 0) {}

  // Ends the wait when a limit has been reached and gives the milliseconds the wait may
  // block before the next one is due (-1: no limit); warns when the idle limit draws near.
  int NextWaitMs() {
    if (Call.ExitStarted) return -1;
    CheckTimeLimit();
    if (Call.TimeExpired) throw TimeLimitReached{};
    int64_t wait = -1;
    if (std::optional<int64_t> left = TimeLimitMillisecondsLeft()) wait = std::min(*left, kClockLookIntervalMs);
    if (idle_ms_ > 0) {
      int64_t waited = host_.SteadyMilliseconds() - started_ms_;
      if (waited >= idle_ms_) throw IdleLimitReached{};
      int64_t warning_at = WarningAfterMs(idle_ms_);
      if (!warned_ && waited >= warning_at) {
        warned_ = true;
        int64_t left_ms = idle_ms_ - waited;
        SendNotice(" Are you still there? Press a key within " + Seconds((left_ms + 999) / 1000) +
                   ", or the call ends.");
      }
      int64_t next = (warned_ ? idle_ms_ : warning_at) - waited;
      wait = wait < 0 ? next : std::min(wait, next);
    }
    if (wait < 0) return -1;
    return static_cast<int>(std::clamp<int64_t>(wait, 1, kWaitLimitMs));
  }

 private:
  Host& host_;
  int64_t started_ms_;
  int64_t idle_ms_;
  bool warned_;
};
int QuietMsLeft(Host& host, int64_t last_byte_ms) {
  return static_cast<int>(std::max<int64_t>(0, kKeyQuietMs - (host.SteadyMilliseconds() - last_byte_ms)));
}

// Takes the caller's bytes until they make a whole key. The start of a key is taken as it
// stands only once the line has brought nothing more for the quiet time: on a slow line the
// bytes of one key come one by one, each waking the wait.
std::optional<std::string> CallerKey(Host& host, int64_t& last_byte_ms) {
  std::string& pending = Terminal.CallerBytes;
  bool received = false;
  for (;;) {
    if (std::optional<std::string> key = TakeCallerKey(pending, false, Terminal.CallerCharset)) return key;
    if (SerialDataReady() == 0) break;
    pending.push_back(static_cast<char>(SerialReadByte()));
    received = true;
  }
  if (received) last_byte_ms = host.SteadyMilliseconds();
  if (pending.empty() || QuietMsLeft(host, last_byte_ms) > 0) return std::nullopt;
  return TakeCallerKey(pending, true, Terminal.CallerCharset);
}

}  // namespace

// Polls the local keyboard and, with a caller connected, the line. While a caller is
// connected only the caller types: local keys are the operator's (operator_keys.h).
std::string GetKey() {
  Host& host = TheHost();
  // Bytes left from the last call count from now: the rest of their key may still come.
  int64_t last_byte_ms = host.SteadyMilliseconds();
  WaitLimits limits(host);
  for (;;) {
    std::optional<std::string> key = host.ReadKey();
    if (LocalMode()) {
      if (key && !key->empty()) return *key;
      if (host.KeyboardEnded()) throw LocalInputEnded{};
    } else {
      if (key) TakeOperatorKey(*key);
      if (std::optional<std::string> caller_key = CallerKey(host, last_byte_ms)) return *caller_key;
    }
    int wait_ms = limits.NextWaitMs();
    if (!Terminal.CallerBytes.empty()) wait_ms = Sooner(wait_ms, std::max(1, QuietMsLeft(host, last_byte_ms)));
    if (!LocalMode()) wait_ms = Sooner(wait_ms, OperatorKeysWaitLimitMs());
    host.WaitForInput(wait_ms);
  }
}

}  // namespace vellorim
