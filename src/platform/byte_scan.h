// Scans of a block of bytes, sixteen positions at a time (the compiler's vector extension:
// SSE2 on x86-64, NEON on ARM). Each may read up to kScanOverread bytes past the end it is
// given, so the block must have that much room behind it; nothing found there is reported.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vellorim {

inline constexpr size_t kScanOverread = 32;

// The first CR or LF in [from, stop), or nullptr.
const char* FindLineEnd(const char* from, const char* stop);

// One or two characters that a line holds from a column on, counted from 1 (at most 15).
struct LineMark {
  size_t column;
  std::string_view text;
};
using LineMarks = std::array<LineMark, 2>;  // give one mark twice when one is enough

// The first position in [from, stop) that holds either mark when taken as column 1, or
// nullptr. The marks' characters of a position before stop are read where they lie, past
// stop too: the caller keeps them there, or padding that holds none of them.
const char* FindMarked(const char* from, const char* stop, const LineMarks& marks);

}  // namespace vellorim
