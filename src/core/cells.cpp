/*
 * Decides how characters occupy and appear in terminal cells, using utf8proc for width and
 * category and code page 437 for C0 controls and DEL. ShownText splits a line into characters,
 * replaces each through ShownCharacter and joins the results as UTF-8.
 */
#include "core/cells.h"

#include <utf8proc.h>

#include <cstdint>

#include "core/charset.h"
#include "core/cp437.h"
#include "core/utf8.h"

namespace vellorim {
namespace {

constexpr char32_t kDelete = 0x7F;

bool IsC0OrDelete(char32_t character) { return character < 0x20 || character == kDelete; }

// Categories whose characters act on a terminal (C1 controls, direction overrides, line
// separators) or stand for no character at all.
bool DrawnAsQuestionMark(utf8proc_category_t category) {
  switch (category) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP: return true;
    default: return false;
  }
}

}  // namespace

int CellWidth(char32_t character) {
  // Settled before utf8proc is asked, as that gives controls a width of 0.
  if (IsC0OrDelete(character)) return 1;
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(character));
}

char32_t ShownCharacter(char32_t character) {
  // Must precede the category test: these characters are in category CC too and would become '?'
  // instead of their glyphs.
  if (IsC0OrDelete(character)) return Cp437Character(static_cast<uint8_t>(character));
  if (DrawnAsQuestionMark(utf8proc_category(static_cast<utf8proc_int32_t>(character)))) return U'?';
  return character;
}

std::string ShownText(std::string_view line) {
  std::string text;
  for (char32_t character : LineCharacters(line)) text += EncodeUtf8(ShownCharacter(character));
  return text;
}

}  // namespace vellorim
