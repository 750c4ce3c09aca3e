// The door as a board starts it: one caller, the current directory holding MIRALCON.CFG
// and the drop file, exit code 0 always.
#include "control/run_door.h"
#include "platform/linux_host.h"
#include "platform/linux_serial_kit.h"
#include "terminal/serial/serial_kit.h"

int main() {
  vellorim::LinuxHost host;
  vellorim::LinuxSerialKit kit;
  vellorim::InstallHost(host);
  vellorim::InstallSerialKit(kit);
  return vellorim::RunDoor();
}
