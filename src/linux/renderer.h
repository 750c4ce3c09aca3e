// Draws the screen model on the operator's terminal without ever holding up the call: while
// the terminal cannot take more, drawings are left out and the model, always the newest
// picture, is drawn once the terminal drains.
#pragma once

#include <chrono>
#include <string>

#include "linux/terminal_output.h"
#include "platform/pc_screen.h"

namespace vellorim {

class Renderer {
 public:
  explicit Renderer(int fd) : output_(fd) {}
  virtual ~Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws what changed since the last drawing, unless the terminal is still taking the one
  // before. before_wait: the door waits next, so the operator must see where the cursor is.
  virtual void Draw(const PcScreen& screen, bool before_wait) = 0;
  // The terminal was resized: its content is unknown.
  virtual void Redraw() {}
  // How often at most the model is drawn while output streams.
  virtual std::chrono::milliseconds StreamingInterval() const = 0;
  // Draws the screen a last time and leaves the terminal as it was found, waiting a short
  // while at most for a terminal that does not take it.
  void Finish(const PcScreen& screen);
  // The descriptor to watch for room while a drawing waits for the terminal; -1 when none.
  int BlockedFd() const { return output_.BlockedFd(); }

 protected:
  // What gives the terminal back after the last drawing of the screen.
  virtual std::string Ending(const PcScreen& screen) = 0;

  TerminalOutput output_;
};

}  // namespace vellorim
