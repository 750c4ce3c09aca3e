// The door as a board starts it: one caller, the current directory holding MIRALCON.CFG
// and the drop file, exit code 0 always. The line is closed and the local terminal given
// back (its final screen left standing) however the call ended.
#include "control/run_door.h"
#include "platform/linux_host.h"
#include "platform/linux_serial_kit.h"
#include "platform/serial_kit.h"
#include "platform/signals.h"

namespace {

// The ending signals are handled before any other code of the program runs, the libraries'
// initialisers included: the loader runs an executable's pre-initialisers first. A signal
// that arrives earlier still, while the program is being loaded, cannot be caught; the door
// maps no shared library but the C library (see CMakeLists.txt), so that time is short.
void InstallSignalHandlersFirst(int, char**, char**) { vellorim::InstallSignalHandlers(); }

[[gnu::section(".preinit_array"), gnu::used]] void (*const install_signal_handlers_first)(int, char**, char**) =
    InstallSignalHandlersFirst;

}  // namespace

int main() {
  vellorim::LinuxSerialKit kit;
  vellorim::LinuxHost host(kit);
  vellorim::InstallHost(host);
  vellorim::InstallSerialKit(kit);
  vellorim::RunDoor();
  kit.Close();
  host.Finish();
  return 0;
}
