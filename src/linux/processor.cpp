#include "linux/processor.h"

#if defined(__x86_64__) || defined(__i386__)
// The C library's header is written for C: its inline functions return _Bool, which g++
// takes in C++ as well and clang does not.
#if defined(__clang__)
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#else
#include <sys/platform/x86.h>
#endif
#endif

#include "platform/byte_scan.h"

namespace vellorim {

void UseWidestScanPath() {
#if defined(__x86_64__) || defined(__i386__)
  if (CPU_FEATURE_ACTIVE(AVX512BW)) return SetWidestScanPath(ScanPath::Vector64);
  if (CPU_FEATURE_ACTIVE(AVX2)) return SetWidestScanPath(ScanPath::Vector32);
#endif
  SetWidestScanPath(ScanPath::Vector16);
}

}  // namespace vellorim
