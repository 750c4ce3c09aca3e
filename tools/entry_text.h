// The text of an imported item, made fit for an entry line: one character set, no control
// characters, single blanks, and the year the text names taken out for columns 6 to 9.
#pragma once

#include <string>
#include <string_view>

namespace vellorim::tool {

// The text as UTF-8 (a byte that begins no UTF-8 character is read as Latin-1), each control
// character a blank, blanks single, none at either end.
std::string CleanText(std::string_view raw);

struct TextAndYear {
  std::string text;
  int year = 0;  // 0: the text names none
};

// The year of an item, out of its text: three or four digits that end it after a comma or
// "in" (", 1735", "in 1969"), four that end it after a blank ("born 1718"), or four standing
// alone between commas (", 1989, "). The text keeps what is left, without the year's comma.
TextAndYear SplitYear(std::string_view text);

}  // namespace vellorim::tool
