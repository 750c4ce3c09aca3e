#include "entry_text.h"

#include "core/read_number.h"
#include "core/trim.h"
#include "core/utf8.h"

namespace vellorim::tool {
namespace {

// The last range is where a stray byte such as 0x85 lands once CleanText reads it as Latin-1; the
// no-break space, U+00A0, lies just outside and is kept.
bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

// The year four or three digits give; 0 for anything else.
int YearOf(std::string_view digits) { return ReadDecimalDigits(digits).value_or(0); }

void DropTrailingBlank(std::string_view& text) {
  if (text.ends_with(' ')) text.remove_suffix(1);
}

// The words before a year that only lead up to it.
bool DropLeadIn(std::string_view& text) {
  // The longest comes first: with " AD" ahead of it, "in AD 306" would leave its "in" behind.
  for (std::string_view lead_in : {" in AD", " in", " AD"}) {
    if (text.ends_with(lead_in)) {
      text.remove_suffix(lead_in.size());
      return true;
    }
  }
  return false;
}

// ", 1735", "in 1969", "born 1718" at the end.
TextAndYear SplitYearAtEnd(std::string_view text) {
  size_t digits_at = text.find_last_not_of("0123456789") + 1;
  std::string_view digits = text.substr(digits_at);
  if (digits.size() < 3 || digits.size() > 4 || digits_at < 2 || text[digits_at - 1] != ' ') return {};
  std::string_view before = text.substr(0, digits_at - 1);
  bool marked = before.ends_with(',') || DropLeadIn(before);
  if (!marked && digits.size() != 4) return {};
  if (before.ends_with(',')) before.remove_suffix(1);
  DropTrailingBlank(before);
  if (YearOf(digits) == 0 || WithoutLeadingBlanks(before).empty()) return {};
  return {std::string(before), YearOf(digits)};
}

// ", 1989, " inside the text: the year and one of its commas go.
TextAndYear SplitYearBetweenCommas(std::string_view text) {
  for (size_t at = text.find(", "); at != std::string_view::npos; at = text.find(", ", at + 1)) {
    std::string_view digits = text.substr(at + 2, 4);
    if (at == 0 || digits.size() != 4 || text.substr(at + 6, 1) != "," || YearOf(digits) == 0) {
      continue;
    }
    return {std::string(text.substr(0, at)) + std::string(text.substr(at + 6)), YearOf(digits)};
  }
  return {};
}

}  // namespace

std::string CleanText(std::string_view raw) {
  std::string text;
  while (!raw.empty()) {
    Utf8Front front = DecodeUtf8Front(raw);
    bool whole = front.kind == Utf8Front::Kind::Character;
    char32_t character = whole ? front.character : static_cast<unsigned char>(raw[0]);
    raw.remove_prefix(whole ? front.length : 1);
    if (IsControl(character) || character == ' ') {
      // Adding a blank only after a non-blank drops leading ones and leaves at most one to remove
      // at the end.
      if (!text.empty() && text.back() != ' ') text += ' ';
    } else {
      text += EncodeUtf8(character);
    }
  }
  if (text.ends_with(' ')) text.pop_back();
  return text;
}

TextAndYear SplitYear(std::string_view text) {
  if (TextAndYear at_end = SplitYearAtEnd(text); at_end.year != 0) return at_end;
  if (TextAndYear between = SplitYearBetweenCommas(text); between.year != 0) return between;
  return {std::string(text)};
}

}  // namespace vellorim::tool
