#include "linux/terminal_grid.h"

#include <sstream>
#include <vector>

namespace vellorim::testing {
namespace {

// ANSI colour number to PC colour number, and back (the mapping is its own inverse).
constexpr int kPcColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// An empty parameter counts as 0, so "1;;5" gives 1, 0, 5, and an empty string gives a single 0.
// Callers can therefore read numbers[0] without a check.
std::vector<int> Numbers(const std::string& parameters) {
  std::vector<int> numbers;
  std::stringstream in(parameters);
  std::string part;
  while (std::getline(in, part, ';')) numbers.push_back(part.empty() ? 0 : std::stoi(part));
  if (numbers.empty()) numbers.push_back(0);
  return numbers;
}

std::string Shown(std::string_view bytes, size_t at) {
  std::ostringstream text;
  text << "byte " << at << ":";
  for (size_t i = at; i < bytes.size() && i < at + 12; ++i)
    text << ' ' << static_cast<int>(static_cast<unsigned char>(bytes[i]));
  return text.str();
}

}  // namespace

::testing::AssertionResult TerminalGrid::Replay(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b) {
      ::testing::AssertionResult result = ControlSequence(bytes, i);
      // On success ControlSequence has moved i past the sequence; on failure i still points at its
      // ESC.
      if (!result) return result;
      continue;
    }
    if (c == 0x0f) {  // shift in: the normal character set, as some resets send
      ++i;
      continue;
    }
    // CR, LF and tab fail too: the output must place the cursor by sequences alone.
    if (c < 0x20 || c == 0x7f) return ::testing::AssertionFailure() << "control byte at " << Shown(bytes, i);
    size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::string glyph(bytes.substr(i, length));
    // U+0080 to U+009F are C2 followed by 80 to 9F in UTF-8, and a terminal may act on them. C2 A0
    // and above are printable and pass.
    if (glyph == "\xC2\x9B" || (length == 2 && c == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0)) {
      return ::testing::AssertionFailure() << "C1 control at " << Shown(bytes, i);
    }
    Put(glyph);
    i += length;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult TerminalGrid::ControlSequence(std::string_view bytes, size_t& i) {
  if (bytes.substr(i, 3) == "\x1b(B") {
    i += 3;
    return ::testing::AssertionSuccess();
  }
  if (bytes.substr(i, 2) != "\x1b[") return ::testing::AssertionFailure() << "unknown escape at " << Shown(bytes, i);
  size_t end = i + 2;
  while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';')) ++end;
  if (end >= bytes.size()) return ::testing::AssertionFailure() << "cut sequence at " << Shown(bytes, i);
  std::string parameters(bytes.substr(i + 2, end - i - 2));
  char final = bytes[end];
  std::vector<int> numbers = Numbers(parameters);
  if (final == 'H') {
    // Rows and columns count from 1, and a missing one is 1: "H" alone goes to 1,1 and "5H" to row
    // 5, column 1.
    row_ = parameters.empty() ? 1 : numbers[0];
    column_ = numbers.size() > 1 ? numbers[1] : 1;
  } else if (final == 'J') {
    // Every cell is cleared whatever the parameter; the cursor and colours stay.
    for (auto& row : cells_) row.fill(GridCell{});
  } else if (final == 'm') {
    Attributes(parameters);
  } else {
    return ::testing::AssertionFailure() << "unknown sequence at " << Shown(bytes, i);
  }
  i = end + 1;
  return ::testing::AssertionSuccess();
}

void TerminalGrid::Attributes(const std::string& parameters) {
  std::vector<int> numbers = Numbers(parameters);
  for (size_t k = 0; k < numbers.size(); ++k) {
    int n = numbers[k];
    if (n == 0) {
      foreground_ = 7;
      background_ = 0;
      bold_ = false;
    } else if (n == 1) {
      bold_ = true;
    } else if (n >= 30 && n <= 37) {
      foreground_ = kPcColor[n - 30];
    } else if (n >= 90 && n <= 97) {
      // ANSI 91 is light red: kPcColor[1] is 4, and 8 more gives PC colour 12.
      foreground_ = kPcColor[n - 90] + 8;
    } else if (n >= 40 && n <= 47) {
      background_ = kPcColor[n - 40];
    } else if (n == 38 && k + 2 < numbers.size() && numbers[k + 1] == 5) {
      int color = numbers[k + 2];
      foreground_ = color < 8 ? kPcColor[color] : kPcColor[color - 8] + 8;
      // Skips the 5 and the colour number. Otherwise the 1 in "38;5;1" would be read again as
      // bold.
      k += 2;
    }
  }
}

void TerminalGrid::Put(std::string glyph) {
  // The wrap waits for the next glyph: after the last column the cursor stands at kColumns + 1, so
  // filling a row does not yet move to the next.
  if (column_ > kColumns) {
    column_ = 1;
    ++row_;
  }
  // The grid does not scroll; a glyph outside its rows is dropped.
  if (row_ < 1 || row_ > kRows) return;
  // Bold brightens only the eight dark colours: ANSI 34 is PC colour 1 and becomes 9, while one
  // already bright stays as it is.
  int foreground = bold_ && foreground_ < 8 ? foreground_ + 8 : foreground_;
  cells_[row_ - 1][column_ - 1] = GridCell{std::move(glyph), foreground, background_};
  ++column_;
}

}  // namespace vellorim::testing
