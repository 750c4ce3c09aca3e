// A temporary file in place of the operator's terminal: what each drawing wrote, read back.
#pragma once

#include <cstdio>
#include <string>

#include "linux/renderer.h"
#include "platform/pc_screen.h"

namespace vellorim::testing {

class DrawingFile {
 public:
  DrawingFile() : file_(std::tmpfile()) {}
  ~DrawingFile() { std::fclose(file_); }
  DrawingFile(const DrawingFile&) = delete;
  DrawingFile& operator=(const DrawingFile&) = delete;

  int Fd() const { return fileno(file_); }
  std::string Draw(Renderer& renderer, const PcScreen& screen);
  std::string Finish(Renderer& renderer, const PcScreen& screen);

 private:
  template <typename Drawing>
  std::string Written(Drawing draw);

  std::FILE* file_;
};

}  // namespace vellorim::testing
