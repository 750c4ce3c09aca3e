#include "terminal/operator_messages.h"

#include <string>

#include "core/records.h"
#include "core/trim.h"
#include "platform/host.h"
#include "terminal/output.h"

namespace vellorim {
namespace {

// "Vellorim node 3: " (without the node when there is none).
std::string LogLinePrefix() {
  std::string prefix = kProgramTitle;
  if (Caller.NodeNumber != 0) prefix += " node " + std::to_string(Caller.NodeNumber);
  return prefix + ": ";
}

}  // namespace

void ShowOperatorMessage(std::string_view text) {
  WriteLocalLine("");
  WriteLocalLine(text);
  WriteLocalLine("");
  LogOperatorLine(text);
}

void ShowOperatorLine(std::string_view text) {
  WriteLocalLine(text);
  LogOperatorLine(text);
}

void LogOperatorLine(std::string_view text) {
  TheHost().AppendOperatorLog(Config.LogFile, LogLinePrefix() + std::string(WithoutLeadingBlanks(text)));
}

}  // namespace vellorim
