#include "core/charset.h"

#include <cstdint>
#include <optional>

#include "core/cp437.h"
#include "core/utf8.h"

namespace vellorim {
namespace {

// The letter without its accent of U+00C0 to U+017F, '?' where there is none.
constexpr std::string_view kLatin1Letters = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUY?saaaaaaaceeeeiiiidnooooo?ouuuuy?y";
constexpr std::string_view kLatinExtendedALetters =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// Punctuation of U+2010 to U+2026 that code page 437 lacks, as ASCII; empty where none.
constexpr std::string_view kPunctuation[] = {"-", "-", "-", "-", "-", "-", "", "",  "'", "'", "'", "'",
                                             "\"", "\"", "\"", "\"", "", "", "", "", "", "", "..."};

std::string_view Cp437Fallback(char32_t character) {
  if (character >= 0xC0 && character < 0x100) return kLatin1Letters.substr(character - 0xC0, 1);
  if (character >= 0x100 && character < 0x180) return kLatinExtendedALetters.substr(character - 0x100, 1);
  if (character >= 0x2010 && character <= 0x2026) return kPunctuation[character - 0x2010];
  if (character == 0x20AC) return "EUR";
  return "";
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

std::string Utf8ToCp437(std::string_view line, size_t& unconverted) {
  std::string bytes;
  while (!line.empty()) {
    Utf8Front front = DecodeUtf8Front(line);  // whole: the line is valid UTF-8
    std::optional<uint8_t> byte = Cp437Byte(front.character);
    std::string_view stand_in = Cp437Fallback(front.character);
    if (front.character < 0x80) {
      bytes += static_cast<char>(front.character);
    } else if (byte && *byte >= 0x80) {
      // The glyphs of the control bytes (a note is CR, an arrow ESC) would act, not show.
      bytes += static_cast<char>(*byte);
    } else if (!stand_in.empty() && stand_in != "?") {
      bytes += stand_in;
    } else {
      bytes += '?';
      ++unconverted;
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

std::string LineForCharset(std::string_view line, Charset charset) {
  bool utf8 = IsUtf8Line(line);
  size_t unconverted = 0;
  if (charset == Charset::Cp437) return utf8 ? Utf8ToCp437(line, unconverted) : std::string(line);
  return utf8 ? std::string(line) : Cp437ToUtf8(line);
}

}  // namespace vellorim
