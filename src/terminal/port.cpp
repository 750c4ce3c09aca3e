/*
 * Opening the port here just sets the port number to 0.
 */
#include "terminal/port.h"

#include "control/call_state.h"

namespace vellorim {

void OpenPort() { Call.PortNumber = 0; }
void DrawStatusBar() {}

}  // namespace vellorim
