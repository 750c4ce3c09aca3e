// Messages for the system operator: shown on the local screen only, never sent to the
// caller, and written dated to the operator log.
#pragma once

#include <string_view>

namespace vellorim {

// An empty line, the text and an empty line on the local screen; the text to the log.
void ShowOperatorMessage(std::string_view text);
// The text as one line on the local screen, and to the log.
void ShowOperatorLine(std::string_view text);
// The text to the operator log only, with the node when the drop file named one; the host
// dates it.
void LogOperatorLine(std::string_view text);

}  // namespace vellorim
