#include "platform/byte_scan.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellorim {
namespace {

using Bytes = unsigned char __attribute__((vector_size(16)));
// What comparing Bytes gives: all bits set in each byte that compared equal.
using Mask = signed char __attribute__((vector_size(16)));
constexpr size_t kWidth = sizeof(Bytes);

Bytes Load(const char* p) {
  Bytes bytes;
  std::memcpy(&bytes, p, kWidth);
  return bytes;
}

Bytes Splat(char c) { return Bytes{} + static_cast<unsigned char>(c); }

// Bit i set for each set byte i of a mask.
unsigned BitsOf(Mask mask) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(mask)));
#else
  unsigned bits = 0;
  for (size_t i = 0; i < kWidth; ++i) bits |= static_cast<unsigned>(mask[i] != 0) << i;
  return bits;
#endif
}

// Scans [from, stop) a vector at a time for the first position `found` marks.
template <class Found>
const char* FindFirst(const char* from, const char* stop, Found found) {
  for (const char* p = from; p < stop; p += kWidth) {
    unsigned bits = BitsOf(found(p));
    if (bits == 0) continue;
    const char* first = p + std::countr_zero(bits);
    return first < stop ? first : nullptr;
  }
  return nullptr;
}

// One character of a mark, compared at every position of a vector.
struct CharTest {
  size_t offset;
  Bytes value;
};

// The tests of a mark of `Length` characters.
template <size_t Length>
std::array<CharTest, Length> TestsOf(const LineMark& mark) {
  std::array<CharTest, Length> tests;
  for (size_t i = 0; i < Length; ++i) tests[i] = {mark.column - 1 + i, Splat(mark.text[i])};
  return tests;
}

template <size_t Length>
Mask Holds(const char* p, const std::array<CharTest, Length>& tests) {
  Mask all = Load(p + tests[0].offset) == tests[0].value;
  if constexpr (Length == 2) all &= Load(p + tests[1].offset) == tests[1].value;
  return all;
}

// The scan for marks of known lengths, so that each character costs one comparison.
template <size_t FirstLength, size_t SecondLength>
const char* FindEither(const char* from, const char* stop, const LineMarks& marks) {
  const std::array<CharTest, FirstLength> first = TestsOf<FirstLength>(marks[0]);
  const std::array<CharTest, SecondLength> second = TestsOf<SecondLength>(marks[1]);
  return FindFirst(from, stop, [&](const char* p) { return Holds(p, first) | Holds(p, second); });
}

}  // namespace

const char* FindLineEnd(const char* from, const char* stop) {
  const Bytes cr = Splat('\r');
  const Bytes lf = Splat('\n');
  return FindFirst(from, stop, [&](const char* p) {
    Bytes bytes = Load(p);
    return (bytes == cr) | (bytes == lf);
  });
}

const char* FindMarked(const char* from, const char* stop, const LineMarks& marks) {
  bool first_single = marks[0].text.size() == 1;
  bool second_single = marks[1].text.size() == 1;
  if (first_single) {
    return second_single ? FindEither<1, 1>(from, stop, marks) : FindEither<1, 2>(from, stop, marks);
  }
  return second_single ? FindEither<2, 1>(from, stop, marks) : FindEither<2, 2>(from, stop, marks);
}

}  // namespace vellorim
