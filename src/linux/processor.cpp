#include "linux/processor.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/platform/x86.h>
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
