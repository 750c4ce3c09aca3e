#include "platform/byte_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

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

// Scans [from, stop) a vector at a time for the first position `found` marks.
template <class Found>
const char* FindFirst(const char* from, const char* stop, Found found) {
  for (const char* p = from; p < stop; p += kWidth) {
    unsigned bits = static_cast<unsigned>(__builtin_ia32_pmovmskb128(reinterpret_cast<char __attribute__((vector_size(16)))>(found(p))));
    if (bits == 0) continue;
    const char* first = p + std::countr_zero(bits);
    return first < stop ? first : nullptr;
  }
  return nullptr;
}

// One character of a mark, compared at every position of a vector.
struct ByteTest {
  size_t offset;
  Bytes value;
};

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
  // Each mark as the test of its first and its last character, the same one for a single one.
  ByteTest tests[4];
  for (size_t m = 0; m < marks.size(); ++m) {
    const LineMark& mark = marks[m];
    tests[2 * m] = {mark.column - 1, Splat(mark.text.front())};
    tests[2 * m + 1] = {mark.column + mark.text.size() - 2, Splat(mark.text.back())};
  }
  auto holds = [](const char* p, const ByteTest& test) { return Load(p + test.offset) == test.value; };
  return FindFirst(from, stop, [&](const char* p) {
    return (holds(p, tests[0]) & holds(p, tests[1])) | (holds(p, tests[2]) & holds(p, tests[3]));
  });
}

}  // namespace vellorim
