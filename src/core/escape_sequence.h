// The escape sequences a terminal sends: for its cursor, function and other special keys,
// and for its answers to the door's questions (a cursor position report is ESC [ row ; col R).
// A control sequence is ESC [, parameter and intermediate bytes (0x20 to 0x3F) and a final
// byte (0x40 to 0x7E); a single shift is ESC O, digits or separators (0x30 to 0x3F) and a
// final byte. Two keyboards' own forms are whole keys too: the Linux console's ESC [ [ and a
// letter (F1 to F5), and rxvt's digits ended by '$' (its shifted keys).
#pragma once

#include <cstddef>
#include <string_view>

namespace vellorim {

// How long the rest of a key's bytes may take to follow its start (ESC, the lead byte of a
// UTF-8 character, or a byte that may begin a telnet command) before the start is taken as
// it stands: a lone ESC is the Esc key.
inline constexpr int kKeyQuietMs = 100;

struct EscapeSequence {
  enum class Kind {
    None,        // the bytes do not start a sequence: no ESC first, or a byte no sequence holds
    Incomplete,  // the bytes so far start a sequence that has not all arrived
    Complete,    // a whole sequence, the first `length` bytes
  };
  Kind kind = Kind::None;
  size_t length = 0;
  char introducer = 0;          // '[' or 'O'
  std::string_view parameters;  // the bytes between the introducer and the final byte
  char final_byte = 0;
};

// A control sequence longer than this is none: nothing a terminal sends comes near it, and
// a caller who sends ESC [ and endless digits must not make the door wait for the end.
inline constexpr size_t kEscapeSequenceLengthLimit = 64;

// What the bytes at the front of bytes are; parameters points into bytes.
EscapeSequence ParseEscapeSequence(std::string_view bytes);

}  // namespace vellorim
