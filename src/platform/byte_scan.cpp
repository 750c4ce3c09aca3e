#include "platform/byte_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELLORIM_SCAN_X86 1
#endif

namespace vellorim {
namespace {

namespace plain {

bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == kCtrlZ; }

const char* FindLineEnd(const char* from, const char* stop) {
  for (const char* p = from; p < stop; ++p) {
    if (IsLineEnd(*p)) return p;
  }
  return nullptr;
}

bool Holds(const char* p, const LineMark& mark) {
  // Columns count from 1: a mark at column 3 is compared from p + 2.
  return std::memcmp(p + mark.column - 1, mark.text.data(), mark.text.size()) == 0;
}

bool Marked(const char* p, const LineMarks& marks) {
  bool after_line_end = p[-1] == '\r' || p[-1] == '\n';
  return after_line_end && (Holds(p, marks[0]) || Holds(p, marks[1]));
}

const char* VisitMarked(const char* from, const char* stop, const char* limit, const LineMarks& marks,
                        MarkedLineVisitor& visitor) {
  for (const char* p = from; p < stop; ++p) {
    if (*p == kCtrlZ) return p;
    if (Marked(p, marks) && !visitor.Visit(p, FindLineEnd(p, limit))) return p;
  }
  return nullptr;
}

}  // namespace plain

namespace vector16 {

constexpr size_t kWidth = 16;
using Bytes = unsigned char __attribute__((vector_size(kWidth)));
using Mask = signed char __attribute__((vector_size(kWidth)));

// Gives one bit per byte, the lowest for the first: matches at bytes 0 and 3 give 9. Matching
// bytes of a mask have all bits set, so taking top bits and testing for nonzero agree.
uint32_t BitsOf(Mask mask) {
#if defined(__SSE2__)
  return static_cast<uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(mask)));
#else
  uint32_t bits = 0;
  for (size_t i = 0; i < kWidth; ++i) bits |= static_cast<uint32_t>(mask[i] != 0) << i;
  return bits;
#endif
}

#include "platform/byte_scan_vector.inc"

}  // namespace vector16

#if VELLORIM_SCAN_X86
// Compiled for AVX2 and AVX-512BW whatever the build's target, and only called once the
// processor has been found to have them. Clang (the fuzz build) takes the target through its
// own pragma.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace vector32 {

constexpr size_t kWidth = 32;
using Bytes = unsigned char __attribute__((vector_size(kWidth)));
using Mask = signed char __attribute__((vector_size(kWidth)));

uint32_t BitsOf(Mask mask) { return static_cast<uint32_t>(_mm256_movemask_epi8(reinterpret_cast<__m256i>(mask))); }

#include "platform/byte_scan_vector.inc"

}  // namespace vector32
#if defined(__clang__)
#pragma clang attribute pop
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw"))), apply_to = function)
#else
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")
#endif
namespace vector64 {

constexpr size_t kWidth = 64;
using Bytes = unsigned char __attribute__((vector_size(kWidth)));
using Mask = signed char __attribute__((vector_size(kWidth)));

uint64_t BitsOf(Mask mask) { return _mm512_movepi8_mask(reinterpret_cast<__m512i>(mask)); }

#include "platform/byte_scan_vector.inc"

}  // namespace vector64
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

ScanPath widest_path = ScanPath::Vector16;
ScanPath chosen_path = widest_path;

}  // namespace

void SetWidestScanPath(ScanPath path) { widest_path = chosen_path = path; }

bool ScanPathRuns(ScanPath path) { return path <= widest_path; }

ScanPath ChosenScanPath() { return chosen_path; }

// The path is not checked here; the caller asks ScanPathRuns first.
void ChooseScanPath(ScanPath path) { chosen_path = path; }

const char* FindLineEnd(const char* from, const char* stop) {
  switch (chosen_path) {
    case ScanPath::Plain: return plain::FindLineEnd(from, stop);
    case ScanPath::Vector16: return vector16::FindLineEnd(from, stop);
#if VELLORIM_SCAN_X86
    case ScanPath::Vector32: return vector32::FindLineEnd(from, stop);
    case ScanPath::Vector64: return vector64::FindLineEnd(from, stop);
#else
    case ScanPath::Vector32:
    case ScanPath::Vector64: break;
#endif
  }
  return vector16::FindLineEnd(from, stop);
}

const char* VisitMarked(const char* from, const char* stop, const char* limit, const LineMarks& marks,
                        MarkedLineVisitor& visitor) {
  switch (chosen_path) {
    case ScanPath::Plain: return plain::VisitMarked(from, stop, limit, marks, visitor);
    case ScanPath::Vector16: return vector16::VisitMarked(from, stop, limit, marks, visitor);
#if VELLORIM_SCAN_X86
    case ScanPath::Vector32: return vector32::VisitMarked(from, stop, limit, marks, visitor);
    case ScanPath::Vector64: return vector64::VisitMarked(from, stop, limit, marks, visitor);
#else
    case ScanPath::Vector32:
    case ScanPath::Vector64: break;
#endif
  }
  return vector16::VisitMarked(from, stop, limit, marks, visitor);
}

}  // namespace vellorim
