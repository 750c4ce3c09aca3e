#include "tool_host.h"

#include "calendar/calendar.h"
#include "core/path.h"
#include "core/records.h"
#include "linux/files.h"
#include "linux/process.h"

namespace vellorim::tool {

std::string ToolHost::Native(const std::string& path) const { return JoinPath(root, path); }

std::vector<std::string> ToolHost::ListDirectory(const std::string& directory) {
  return linux_files::ListDirectory(Native(directory));
}

bool ToolHost::IsDirectory(const std::string& path) { return linux_files::IsDirectory(Native(path)); }

std::unique_ptr<InputFile> ToolHost::OpenFile(const std::string& path) { return linux_files::OpenFile(Native(path)); }

LocalDateTime ToolHost::Now() {
  LocalDateTime now = LocalClockNow();
  // Only the year is replaced; month, day and time remain those of the system clock.
  now.year = year;
  return now;
}

std::optional<std::string> ToolHost::GetEnv(const std::string& name) { return EnvironmentValue(name); }

bool RecordingKit::WriteByte(uint8_t byte) {
  sent.push_back(static_cast<char>(byte));
  return true;
}

bool RecordingKit::SendText(std::string_view text) {
  sent.append(text);
  return true;
}

ToolHost& PrepareDoorRecords(ToolHost& host, RecordingKit& kit, int year) {
  InstallHost(host);
  InstallSerialKit(kit);
  ResetCallRecords();
  // Set before ReadSystemYear, so that a clock reading through this host already carries the
  // chosen year.
  host.year = year;
  ReadSystemYear();
  return host;
}

}  // namespace vellorim::tool
