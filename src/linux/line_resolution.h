// Which line serves a port: the device or the standard input and output of the process.
//   1-4: the device named by VELLORIM_COM1..4 ("stdio" there: standard input and output);
//        unset, /dev/ttyS0..3 for a UART request and standard input and output for a FOSSIL
//        request (the line the board handed over, as a FOSSIL driver hands over its port).
//   larger: a UART base address; 0x3F8, 0x2F8, 0x3E8, 0x2E8 are ports 1-4, any other the
//        serial device whose /sys/class/tty/*/port holds it.
// A descriptor the board handed over serves whatever the port number.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/serial_kit.h"

namespace vellorim {

struct LineChoice {
  enum class Kind { None, Stdio, Device, NoSuchPort, Descriptor };
  Kind kind = Kind::None;
  std::string device;  // for Device
  int fd = -1;         // for Descriptor

  bool operator==(const LineChoice&) const = default;
};

using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// port is taken as the 16-bit I/O word it stands for, so a negative number is a high address.
LineChoice ResolveLine(int16_t port, const LineSettings& settings, const EnvLookup& env,
                       const std::string& tty_class_dir = "/sys/class/tty");

}  // namespace vellorim
