// Scans of a block of bytes for line ends and for marked line starts, a vector of positions
// at a time: 64 with AVX-512BW where the processor has it, 32 with AVX2, else 16 (SSE2 on
// x86-64, NEON on ARM, through the compiler's vector extension). The widest path the
// processor runs is taken; the plain loop, one byte at a time, is the reference the others
// are held to. Each scan may read up to kScanOverread bytes past the end it is given, so the
// block must have that much room behind it; nothing found there is reported.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vellorim {

inline constexpr size_t kScanOverread = 128;
// The byte that ends a DOS text file. Both scans stop at it too, so that a reader learns
// where the file ends in the same pass over the bytes as everything else.
inline constexpr char kCtrlZ = 26;

// The first CR, LF or Ctrl-Z in [from, stop), or nullptr.
const char* FindLineEnd(const char* from, const char* stop);

// One or two characters that a line holds from a column on, counted from 1 (at most 15).
struct LineMark {
  size_t column;
  std::string_view text;
};
using LineMarks = std::array<LineMark, 2>;  // give one mark twice when one is enough

// Takes the marked line starts of VisitMarked one by one.
class MarkedLineVisitor {
 public:
  virtual ~MarkedLineVisitor() = default;
  // start: a position that follows a CR or LF and holds either mark (the marks' characters
  // as they lie, perhaps past the line's end); end: the line's end, its first CR, LF or
  // Ctrl-Z, or nullptr when none lies before the scan's limit. False stops the scan there.
  virtual bool Visit(const char* start, const char* end) = 0;
};

// Hands each position in [from, stop) that follows a CR or LF and holds either mark when
// taken as column 1, in order, to the visitor together with its line end, found in the same
// pass over the bytes (looked for up to limit, which is stop or beyond it and has
// kScanOverread bytes of room behind it too), until a position holds a Ctrl-Z. The byte
// before from is read, and the marks' characters of a position before stop are read where
// they lie, past stop too: the caller keeps them there, or padding that holds none of them.
// Gives where the scan stopped: a Ctrl-Z that no visited line ends at, or the start that the
// visitor refused; nullptr once it has passed stop.
const char* VisitMarked(const char* from, const char* stop, const char* limit, const LineMarks& marks,
                        MarkedLineVisitor& visitor);

// The ways of scanning, narrowest first.
enum class ScanPath { Plain, Vector16, Vector32, Vector64 };
// What the processor runs, as a program's start-up has found it (linux/processor.h); until
// then the 16-byte path, which every processor the door is built for runs. The scans take
// that path from then on.
void SetWidestScanPath(ScanPath path);
// Whether this processor runs the path.
bool ScanPathRuns(ScanPath path);
// The path the scans take: the widest this processor runs. Choosing another one that it runs
// lets the paths be compared on the same input.
ScanPath ChosenScanPath();
void ChooseScanPath(ScanPath path);

}  // namespace vellorim
