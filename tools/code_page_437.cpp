/*
 * Turns text into code page 437 bytes one character at a time. Each pass decodes a character, then
 * takes the first route that fits: a blank for controls, the byte itself for ASCII, the code page
 * table, and last glibc's iconv, whose output may be several bytes. Only that last route uses the
 * converter, which is shared by all calls.
 */
#include "code_page_437.h"

#include <iconv.h>
#include <locale.h>

#include <vector>

#include "core/cp437.h"

namespace vellorim::tool {
namespace {

// One character of UTF-8 text and the bytes it was read from.
struct Decoded {
  char32_t character;
  size_t length;
};

// Needs non-empty text. A broken or cut-off sequence yields its first byte alone with length 1, so
// the caller advances and reads the next byte afresh. For C3 A9 the length is 2, the mask 0x1F
// leaves 3, and (3 << 6) | 0x29 gives 0xE9.
Decoded DecodeOne(std::string_view text) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char first = byte(0);
  size_t length = first >= 0xF0 && first < 0xF5 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 1;
  if (first < 0x80 || length == 1 || text.size() < length) return {first, 1};
  char32_t character = first & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {first, 1};
    character = (character << 6) | (byte(i) & 0x3F);
  }
  return {character, length};
}

// glibc transliterates by the rules of the thread's locale; C.UTF-8 has those of Unicode.
class Transliterator {
 public:
  Transliterator()
      : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr))),
        converter_(iconv_open("CP437//TRANSLIT", "UTF-8")) {}
  ~Transliterator() {
    if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
    if (locale_ != static_cast<locale_t>(nullptr)) freelocale(locale_);
  }

  std::string Convert(std::string_view utf8) {
    if (converter_ == reinterpret_cast<iconv_t>(-1)) return "?";
    // uselocale changes the calling thread's locale, so the previous one is kept and put back
    // right after the conversion.
    locale_t previous = locale_ != static_cast<locale_t>(nullptr) ? uselocale(locale_) : uselocale(LC_GLOBAL_LOCALE);
    std::string in(utf8);
    char out[32];
    char* in_next = in.data();
    size_t in_left = in.size();
    char* out_next = out;
    size_t out_left = sizeof out;
    // The converter is reused, so its state is reset before each character.
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    size_t result = iconv(converter_, &in_next, &in_left, &out_next, &out_left);
    uselocale(previous);
    std::string converted(out, static_cast<size_t>(out_next - out));
    // A count of inexact conversions is still success; only -1 fails, and then partial output is
    // dropped for "?".
    return result == static_cast<size_t>(-1) || converted.empty() ? "?" : converted;
  }

 private:
  locale_t locale_;
  iconv_t converter_;
};

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

// A byte from the transliteration that the entry line can hold: no control bytes.
std::string WithoutControls(const std::string& bytes) {
  std::string kept;
  for (char c : bytes) kept += IsControl(static_cast<unsigned char>(c)) ? ' ' : c;
  return kept;
}

}  // namespace

std::string ToCodePage437(std::string_view text) {
  static Transliterator transliterator;
  std::string bytes;
  while (!text.empty()) {
    Decoded next = DecodeOne(text);
    std::string_view source = text.substr(0, next.length);
    text.remove_prefix(next.length);
    char32_t c = next.character;
    if (IsControl(c)) {
      bytes += ' ';
    } else if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (std::optional<uint8_t> byte = Cp437Byte(c); byte && *byte >= 0x80) {
      // A table byte below 0x80 is not taken, since it could be a control code; that character
      // goes to the converter.
      bytes += static_cast<char>(*byte);
    } else {
      // A lone Latin-1 byte goes to the converter as the character it stands for.
      std::string utf8 = next.length == 1 ? std::string{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))}
                                          : std::string(source);
      // The converter was opened for UTF-8, so a lone byte 0xC3 arrives here as C3 83.
      bytes += WithoutControls(transliterator.Convert(utf8));
    }
  }
  return bytes;
}

}  // namespace vellorim::tool
