// What this processor runs, as the C library found it when it loaded the program: no
// instruction of the door's own asks the processor (each CPUID traps to a hypervisor, some
// tens of microseconds at every start).
#pragma once

namespace vellorim {

// Lets the byte scans take the widest path the processor runs (platform/byte_scan.h).
void UseWidestScanPath();

}  // namespace vellorim
