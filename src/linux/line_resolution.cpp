/*
 * Decides which line serves a port without opening it. ResolveLine takes the first rule that
 * matches: a handed-over descriptor, then port 0 as no line, then the number itself. StandardPort
 * folds two ways of naming a port into 1 to 4, for which the environment is asked first; another
 * address goes to DeviceAtAddress, which compares it with what ReadPortAddress finds.
 */
#include "linux/line_resolution.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vellorim {
namespace {

constexpr std::array<unsigned, 4> kStandardBases = {0x3F8, 0x2F8, 0x3E8, 0x2E8};

// The standard port (1-4) that a port number or base address names, or 0.
int StandardPort(unsigned port) {
  if (port >= 1 && port <= 4) return static_cast<int>(port);
  auto it = std::find(kStandardBases.begin(), kStandardBases.end(), port);
  // The index gives the port: 0x2F8 is at index 1, so the result is 2.
  return it == kStandardBases.end() ? 0 : static_cast<int>(it - kStandardBases.begin()) + 1;
}

std::optional<unsigned> ReadPortAddress(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string text;
  if (!(in >> text)) return std::nullopt;
  char* end = nullptr;
  // Base 0 lets the prefix choose, so "0x3F8" reads as 1016.
  unsigned long value = std::strtoul(text.c_str(), &end, 0);
  if (end == text.c_str()) return std::nullopt;
  return static_cast<unsigned>(value);
}

// The serial device whose sysfs entry holds this base address; the first by name.
std::optional<std::string> DeviceAtAddress(unsigned address, const std::string& tty_class_dir) {
  std::error_code error;
  std::vector<std::string> names;
  // With error passed, a directory that cannot be opened gives an empty range, and so no device,
  // instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(tty_class_dir, error)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting makes the choice repeatable when several entries hold
  // the same address.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (ReadPortAddress(std::filesystem::path(tty_class_dir) / name / "port") == address) return "/dev/" + name;
  }
  return std::nullopt;
}

}  // namespace

LineChoice ResolveLine(int16_t port, const LineSettings& settings, const EnvLookup& env,
                       const std::string& tty_class_dir) {
  if (settings.handed_over_fd >= 0) return {LineChoice::Kind::Descriptor, "", settings.handed_over_fd};
  // Without the cast, -256 would become 0xFFFFFF00 instead of 0xFF00.
  unsigned address = static_cast<uint16_t>(port);
  if (address == 0) return {};
  int standard = StandardPort(address);
  if (standard == 0) {
    std::optional<std::string> device = DeviceAtAddress(address, tty_class_dir);
    if (!device) return {LineChoice::Kind::NoSuchPort, ""};
    return {LineChoice::Kind::Device, *device};
  }
  std::optional<std::string> named = env("VELLORIM_COM" + std::to_string(standard));
  // An empty variable counts as unset.
  if (named && !named->empty()) {
    if (*named == "stdio") return {LineChoice::Kind::Stdio, ""};
    return {LineChoice::Kind::Device, *named};
  }
  if (settings.fossil) return {LineChoice::Kind::Stdio, ""};
  return {LineChoice::Kind::Device, "/dev/ttyS" + std::to_string(standard - 1)};
}

}  // namespace vellorim
