// The caller's terminal window as a test sees it: a grid of rows and columns that takes the
// bytes a door sends to a code-page 437 caller (each byte one cell), line ends, backspace, the
// form feed and the few escape sequences of a call (colours, home, erase screen, erase to the
// end of the line), wraps at the right edge and scrolls at the bottom, as today's terminals do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellorim::testing {

class CallerWindow {
 public:
  CallerWindow(int rows, int columns);

  void Take(std::string_view bytes);
  // A window that changes size keeps its bottom rows (the cursor's) and its left columns.
  void Resize(int rows, int columns);
  // The rows from top to bottom, trailing blanks cut.
  std::vector<std::string> Rows() const;

 private:
  void Put(char byte);
  void LineFeed();
  void Clear();
  size_t EscapeSequence(std::string_view bytes);

  int rows_, columns_;
  std::vector<std::string> cells_;
  int row_ = 0, column_ = 0;   // from 0
  bool wrap_pending_ = false;  // the cursor stands past the last column until the next glyph
};

}  // namespace vellorim::testing
