#include "linux/renderer.h"

namespace vellorim {
namespace {

// How long the final screen may take to reach a terminal that is slow to take it.
constexpr auto kFinishLimit = std::chrono::milliseconds(250);

}  // namespace

void Renderer::Finish(const PcScreen& screen) {
  auto deadline = TerminalOutput::Clock::now() + kFinishLimit;
  if (!output_.DrainedBy(deadline)) return;
  Draw(screen, true);
  output_.Write(Ending(screen));
  output_.DrainedBy(deadline);
}

}  // namespace vellorim
