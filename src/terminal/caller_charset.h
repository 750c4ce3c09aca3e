// The character set of the caller's terminal for this call.
#pragma once

namespace vellorim {

// Sets TerminalState's CallerCharset once the line is open: as CHARSET= names it; for AUTO,
// on a telnet line of a colour call, as the terminal's answer to a cursor-position probe
// shows it (ProbeCallerCharset); everywhere else code page 437, so those calls' bytes are
// the bytes they have always been.
void ChooseCallerCharset();

}  // namespace vellorim
