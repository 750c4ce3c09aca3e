// The character set of the caller's terminal for this call.
#pragma once

namespace vellorim {

// Sets TerminalState's CallerCharset once OpenPort is done: as CHARSET= names it; for AUTO,
// on an open telnet line of a colour call, as the terminal's answer to a cursor-position
// probe shows it; everywhere else code page 437, so those calls' bytes are the bytes they
// have always been.
void ChooseCallerCharset(bool line_open);

}  // namespace vellorim
