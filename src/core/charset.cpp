#include "core/charset.h"

#include <utf8proc.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "core/cp437.h"
#include "core/utf8.h"

namespace vellorim {
namespace {

// The letter without its accent of U+00C0 to U+017F, '?' where there is none.
constexpr std::string_view kLatin1Letters = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUY?saaaaaaaceeeeiiiidnooooo?ouuuuy?y";
constexpr std::string_view kLatinExtendedALetters =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUu"
    "UuWwYyYZzZzZzs";

// Typographic punctuation that code page 437 lacks, in its ASCII form: the dashes, quotes and
// ellipsis of U+2010 to U+2026 (empty where there is none), and a few more.
constexpr std::string_view kTypographicForms[] = {"-",  "-",  "-",  "-",  "-", "-", "", "", "'", "'", "'",  "'",
                                                  "\"", "\"", "\"", "\"", "",  "",  "", "", "",  "",  "..."};
constexpr char32_t kFirstTypographic = 0x2010;

std::string_view AsciiForm(char32_t character) {
  switch (character) {
    case 0x2032: return "'";   // prime
    case 0x2033: return "\"";  // double prime
    case 0x2039: return "<";   // single angle quotes
    case 0x203A: return ">";
    case 0x2212: return "-";    // minus
    case 0x20AC: return "EUR";  // euro
    default: break;
  }
  if (character < kFirstTypographic || character >= kFirstTypographic + std::size(kTypographicForms)) return "";
  return kTypographicForms[character - kFirstTypographic];
}

// Beyond those, the letter that Unicode writes the character as, accents apart (ệ as e).
char DecomposedLetter(char32_t character) {
  utf8proc_int32_t parts[8];
  int boundary = 0;
  utf8proc_ssize_t count =
      utf8proc_decompose_char(static_cast<utf8proc_int32_t>(character), parts, 8, UTF8PROC_DECOMPOSE, &boundary);
  bool letter = count > 1 && count <= 8 && parts[0] < 0x80 && std::isalpha(static_cast<unsigned char>(parts[0]));
  return letter ? static_cast<char>(parts[0]) : '?';
}

char Cp437Fallback(char32_t character) {
  if (character >= 0xC0 && character < 0x100) return kLatin1Letters[character - 0xC0];
  if (character >= 0x100 && character < 0x180) return kLatinExtendedALetters[character - 0x100];
  return DecomposedLetter(character);
}

bool HasNonAscii(std::string_view text) {
  for (char byte : text) {
    if (static_cast<unsigned char>(byte) >= 0x80) return true;
  }
  return false;
}

// Valid UTF-8 with each letter and the accents written after it joined into one character
// where Unicode has one (e and U+0301 as é), as files written on some systems hold them.
std::string Composed(std::string_view utf8) {
  if (!HasNonAscii(utf8)) return std::string(utf8);
  utf8proc_uint8_t* composed = nullptr;
  utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()), static_cast<utf8proc_ssize_t>(utf8.size()),
                   &composed, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  std::string text = length < 0 ? std::string(utf8) : std::string(reinterpret_cast<char*>(composed), length);
  std::free(composed);
  return text;
}

// An accent written after its letter, which code page 437 cannot hold apart.
bool IsMark(char32_t character) {
  utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(character));
  return category == UTF8PROC_CATEGORY_MN || category == UTF8PROC_CATEGORY_ME;
}

std::string Cp437ToUtf8(std::string_view line) {
  std::string text;
  for (char byte : line) {
    if (static_cast<unsigned char>(byte) < 0x20) {
      text += byte;
    } else {
      text += Cp437Glyph(static_cast<uint8_t>(byte));
    }
  }
  return text;
}

}  // namespace

std::string Utf8ToCp437(std::string_view utf8, size_t& unconverted) {
  std::string composed = Composed(utf8);
  std::string_view line = composed;
  std::string bytes;
  while (!line.empty()) {
    Utf8Front front = DecodeUtf8Front(line);  // whole: the line is valid UTF-8
    if (front.character < 0x80) {
      bytes += static_cast<char>(front.character);  // controls and DEL too, as a 437 line keeps them
    } else if (std::optional<uint8_t> byte = Cp437Byte(front.character); byte && *byte >= 0x80) {
      // Not the glyphs of the control bytes (a note is CR, an arrow ESC): they would act, not show.
      bytes += static_cast<char>(*byte);
    } else if (IsMark(front.character)) {
      // dropped: the letter goes without its accent
    } else if (std::string_view ascii = AsciiForm(front.character); !ascii.empty()) {
      bytes += ascii;
    } else {
      bytes += Cp437Fallback(front.character);
      if (bytes.back() == '?') ++unconverted;
    }
    line.remove_prefix(front.length);
  }
  return bytes;
}

bool IsUtf8Line(std::string_view line) {
  bool multi_byte = false;
  while (!line.empty()) {
    Utf8Front front = DecodeUtf8Front(line);
    if (front.kind != Utf8Front::Kind::Character) return false;
    multi_byte = multi_byte || front.length > 1;
    line.remove_prefix(front.length);
  }
  return multi_byte;
}

std::string_view CharsetName(Charset charset) { return charset == Charset::Utf8 ? "UTF-8" : "CP437"; }

Charset LineCharset(std::string_view line) { return IsUtf8Line(line) ? Charset::Utf8 : Charset::Cp437; }

size_t CharacterCount(std::string_view text, Charset charset) {
  if (charset == Charset::Cp437) return text.size();
  size_t count = 0;
  for (; !text.empty(); ++count) {
    Utf8Front front = DecodeUtf8Front(text);
    text.remove_prefix(front.kind == Utf8Front::Kind::Character ? front.length : 1);
  }
  return count;
}

std::u32string LineCharacters(std::string_view line) { return CallerCharacters(line, LineCharset(line)); }

std::u32string CallerCharacters(std::string_view bytes, Charset charset) {
  std::u32string characters;
  characters.reserve(bytes.size());
  if (charset == Charset::Cp437) {
    for (char byte : bytes) characters += Cp437Character(static_cast<uint8_t>(byte));
    return characters;
  }
  std::string composed;
  if (IsValidUtf8(bytes)) {
    composed = Composed(bytes);
    bytes = composed;
  }
  while (!bytes.empty()) {
    Utf8Front front = DecodeUtf8Front(bytes);
    characters += front.kind == Utf8Front::Kind::Character ? front.character : U'?';
    bytes.remove_prefix(front.kind == Utf8Front::Kind::Character ? front.length : 1);
  }
  return characters;
}

std::string LineForCharset(std::string_view line, Charset charset) {
  return TextForCharset(line, LineCharset(line), charset);
}

std::string TextForCharset(std::string_view text, Charset text_charset, Charset charset) {
  if (text_charset == charset) return std::string(text);
  size_t unconverted = 0;
  return charset == Charset::Cp437 ? Utf8ToCp437(text, unconverted) : Cp437ToUtf8(text);
}

}  // namespace vellorim
