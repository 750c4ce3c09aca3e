// The door as a board starts it: one caller, MIRALCON.CFG in the current directory, the
// drop file there or where the command line says (door_arguments.h), exit code 0 always. The
// line is closed and the local terminal given back (its final screen left standing) however
// the call ended. --help and --version print and exit 0.
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "control/door_arguments.h"
#include "control/run_door.h"
#include "linux/host.h"
#include "linux/process.h"
#include "linux/processor.h"
#include "linux/serial_kit.h"
#include "linux/signals.h"
#include "platform/serial_kit.h"

namespace {

// The ending signals are handled before any other code of the program runs, the libraries'
// initialisers included: the loader runs an executable's pre-initialisers first. A signal
// that arrives earlier still, while the program is being loaded, cannot be caught; the door
// maps no shared library but the C library (see CMakeLists.txt), so that time is short.
// Closed standard descriptors are filled first, so that the signals' wake pipe never stands
// in for one.
void InstallSignalHandlersFirst(int, char**, char**) {
  vellorim::OpenClosedStandardDescriptors();
  vellorim::InstallSignalHandlers();
}

[[gnu::section(".preinit_array"),
  gnu::used]] void (*const install_signal_handlers_first)(int, char**, char**) = InstallSignalHandlersFirst;

}  // namespace

int main(int argc, char** argv) {
  using Action = vellorim::DoorArguments::Action;
  vellorim::DoorArguments arguments = vellorim::ParseDoorArguments(std::vector<std::string>(argv + 1, argv + argc));
  switch (arguments.action) {
    case Action::ShowHelp: std::fputs(vellorim::DoorUsage().c_str(), stdout); return 0;
    case Action::ShowVersion: std::fputs(vellorim::DoorVersion().c_str(), stdout); return 0;
    case Action::RunCall: break;
  }
  vellorim::UseWidestScanPath();
  // A block above this size is mapped apart from the heap and unmapped when freed. glibc
  // would raise the threshold to the size of the first such block freed, and every later
  // file reader's buffer (platform/text_file.h) would come from the heap and stay resident
  // for the rest of the call; a threshold that is set stays where it is.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  vellorim::LinuxSerialKit kit;
  vellorim::LinuxHost host(kit);
  vellorim::InstallHost(host);
  vellorim::InstallSerialKit(kit);
  vellorim::RunDoor(arguments);
  kit.Close();
  host.Finish();
  return 0;
}
