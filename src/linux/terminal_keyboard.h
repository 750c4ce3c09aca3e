// The keys of a terminal keyboard as the PC keyboard gives them: an ordinary key is one
// code-page 437 byte (UTF-8 input turned into its byte), a cursor or function key a zero
// byte and its PC scan code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellorim {

struct KeySequence {
  std::string bytes;  // what the terminal sends for the key
  uint8_t scan_code;
};

// The cursor and function keys of the terminal that setupterm has loaded, each also in
// its other cursor-key mode (ESC O x and ESC [ x), since the terminal may send either.
std::vector<KeySequence> TerminfoKeySequences();

class KeyDecoder {
 public:
  explicit KeyDecoder(std::vector<KeySequence> sequences);

  // Takes the next key from the front of pending. Nothing when pending is empty or holds
  // only the start of a key that more bytes may complete; with input_paused set no more
  // bytes are coming soon, so such a start is taken as keys of its own (a lone ESC is the
  // Esc key). Escape sequences of keys the door does not know, and characters without a
  // code-page 437 byte, are dropped.
  std::optional<std::string> Next(std::string& pending, bool input_paused) const;

 private:
  std::vector<KeySequence> sequences_;  // longest first
};

}  // namespace vellorim
