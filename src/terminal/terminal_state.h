// The state of the output to the caller and the local screen: colour, line counting, and
// the caller's Nonstop and Stop choices at the paging prompt.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vellorim {

enum class TextColor { LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White };

struct TerminalState {
  std::string ColorCode;  // the ANSI sequence of the current colour; empty without colour
  int16_t LineCount = 0;
  bool Nonstop = false;
  bool StopListing = false;
  // The sequence of each TextColor, built with the caller profile; all empty without colour.
  std::array<std::string, 7> ColorSequences;
};

extern TerminalState Terminal;

// The local screen colour of a TextColor, on black.
int LocalColorNumber(TextColor color);
// The sequence sent to a caller whose terminal takes colour.
std::string AnsiSequence(TextColor color);

}  // namespace vellorim
