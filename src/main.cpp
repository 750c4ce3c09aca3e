// The door as a board starts it: one caller, the current directory holding MIRALCON.CFG
// and the drop file, exit code 0 always. The line is closed and the local terminal given
// back (its final screen left standing) however the call ended.
#include "control/run_door.h"
#include "platform/linux_host.h"
#include "platform/linux_serial_kit.h"
#include "platform/serial_kit.h"
#include "platform/signals.h"

int main() {
  vellorim::InstallSignalHandlers();
  vellorim::LinuxSerialKit kit;
  vellorim::LinuxHost host(kit);
  vellorim::InstallHost(host);
  vellorim::InstallSerialKit(kit);
  vellorim::RunDoor();
  kit.Close();
  host.Finish();
  return 0;
}
