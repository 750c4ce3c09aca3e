/*
 * Runs a drawing and returns just the bytes it added, found by comparing the file's end before and
 * after.
 */
#include "linux/drawing_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace vellorim::testing {

template <typename Drawing>
std::string DrawingFile::Written(Drawing draw) {
  off_t start = lseek(Fd(), 0, SEEK_END);
  draw();
  off_t end = lseek(Fd(), 0, SEEK_END);
  std::string bytes(static_cast<size_t>(end - start), '\0');
  // pread leaves the file offset at the end, so the next drawing follows this one.
  EXPECT_EQ(pread(Fd(), bytes.data(), bytes.size(), start), static_cast<ssize_t>(bytes.size()));
  return bytes;
}

std::string DrawingFile::Draw(Renderer& renderer, const PcScreen& screen) {
  return Written([&] { renderer.Draw(screen, true); });
}

std::string DrawingFile::Finish(Renderer& renderer, const PcScreen& screen) {
  return Written([&] { renderer.Finish(screen); });
}

}  // namespace vellorim::testing
