// The door's configuration, read from MIRALCON.CFG in the current directory.
#pragma once

#include <cstdint>
#include <string>

namespace vellorim {

struct DoorConfig {
  std::string BbsName;
  int16_t FlowControl = 0;  // 0 none, 1 XON/XOFF, 2 RTS/CTS
  bool UseFossil = false;
  std::string DataPath;  // a DOS path ending in "\" when not empty
  std::string MonthFilePrefix = "MIRAL.";
  std::string BirthdayFile = "MIRAL.BIR";
  std::string LocalFile = "MIRAL.LCL";
};

extern DoorConfig Config;

enum class ConfigOutcome { Success, ConfigMissing, ConfigWrongFormat };

// Fills Config from MIRALCON.CFG and derives the entry-file names.
ConfigOutcome ReadConfig();

}  // namespace vellorim
