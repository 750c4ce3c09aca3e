// A file whose reads give at most `piece` bytes each, as a pipe may; 0: as much as is asked.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/host.h"

namespace vellorim::testing {

class PiecesFile : public InputFile {
 public:
  PiecesFile(std::string bytes, size_t piece) : bytes_(std::move(bytes)), piece_(piece) {}
  size_t Read(char* buffer, size_t size) override {
    size_t count = std::min({size, bytes_.size() - position_, piece_ ? piece_ : size});
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  std::string bytes_;
  size_t piece_;
  size_t position_ = 0;
};

}  // namespace vellorim::testing
