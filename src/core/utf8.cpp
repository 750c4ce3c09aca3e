#include "core/utf8.h"

namespace vellorim {
namespace {

// The length of the character a lead byte starts, 0 when it starts none (a continuation byte,
// C0 and C1, whose characters are overlong, and F5 to FF, past U+10FFFF).
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The range the byte after a lead must fall in: narrower than 80 to BF after the leads whose
// full range would give overlong forms (E0, F0), surrogates (ED) or more than U+10FFFF (F4).
bool SecondByteFits(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return second >= 0x80 && second <= 0xBF;
  }
}

}  // namespace

Utf8Front DecodeUtf8Front(std::string_view text) {
  if (text.empty()) return {Utf8Front::Kind::Incomplete};
  unsigned char lead = static_cast<unsigned char>(text[0]);
  size_t length = SequenceLength(lead);
  if (length == 0) return {Utf8Front::Kind::Invalid};
  if (length == 1) return {Utf8Front::Kind::Character, lead, 1};
  char32_t character = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i >= text.size()) return {Utf8Front::Kind::Incomplete};
    unsigned char byte = static_cast<unsigned char>(text[i]);
    bool fits = i == 1 ? SecondByteFits(lead, byte) : (byte & 0xC0) == 0x80;
    if (!fits) return {Utf8Front::Kind::Invalid};
    character = (character << 6) | (byte & 0x3F);
  }
  return {Utf8Front::Kind::Character, character, length};
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    Utf8Front front = DecodeUtf8Front(text);
    if (front.kind != Utf8Front::Kind::Character) return false;
    text.remove_prefix(front.length);
  }
  return true;
}

std::string EncodeUtf8(char32_t c) {
  std::string text;
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

}  // namespace vellorim
