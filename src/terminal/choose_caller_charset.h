// The character set of the caller's terminal for this call.
#pragma once

namespace vellorim {

// Sets TerminalState's CallerCharset once OpenPort is done: as CHARSET= names it; for AUTO,
// on any open line of a colour call (serial, pseudo-terminal, socket pair, telnet), as the
// terminal's answer to a cursor-position probe shows it; for a call without colour (which
// is never sent an escape sequence) and a local call, code page 437.
void ChooseCallerCharset(bool line_open);

}  // namespace vellorim
