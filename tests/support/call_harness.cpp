#include "support/call_harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "control/run_door.h"
#include "core/records.h"
#include "platform/serial_kit.h"
#include "terminal/page_pause.h"

namespace vellorim::testing {

CallHarness::CallHarness() {
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
  char pattern[] = "/tmp/vellorim-call-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  root = pattern;
  host.root = root;
  host.line = &kit;
}

CallHarness::~CallHarness() {
  std::error_code ignored;
  // A test may have taken away rights on the root, which would stop the removal. Errors go into a
  // code because a destructor must not throw.
  std::filesystem::permissions(root, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(root, ignored);
}

void CallHarness::WriteFile(const std::string& path, std::string_view bytes) {
  std::filesystem::path full = std::filesystem::path(root) / path;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CallHarness::MakeDirectory(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(root) / path);
}

void CallHarness::Install() {
  InstallHost(host);
  InstallSerialKit(kit);
  ResetCallRecords();
  Terminal.PagePrompt = PagePause;  // as RunDoor hands it over, for the steps run on their own
}

int CallHarness::Run(const std::string& drop_file_argument) {
  // An empty argument means no argument at all, not one empty string.
  if (drop_file_argument.empty()) return Run(std::vector<std::string>{});
  return Run(std::vector<std::string>{drop_file_argument});
}

int CallHarness::Run(const std::vector<std::string>& arguments) {
  Install();
  return RunDoor(ParseDoorArguments(arguments));
}

std::string CallHarness::ScreenRow(int row) const {
  std::string text = host.screen.RowText(row);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string CallHarness::ScreenText() const {
  std::string text;
  // Drops blank rows at the bottom only; those between written rows stay as empty lines, so row
  // numbers can still be counted.
  int last = PcScreen::kRows;
  while (last > 0 && ScreenRow(last).empty()) --last;
  for (int row = 1; row <= last; ++row) text += ScreenRow(row) + "\n";
  return text;
}

// Lines count from 1, and a number missing from the map gives an empty line: {2: "x"} with count 3
// gives "\r\nx\r\n\r\n". Entries beyond count are left out.
std::string DropFileLines(const std::map<int, std::string>& lines, int count) {
  std::string text;
  for (int number = 1; number <= count; ++number) {
    auto it = lines.find(number);
    if (it != lines.end()) text += it->second;
    text += "\r\n";
  }
  return text;
}

std::string PortDoorSys(const std::map<int, std::string>& changes) {
  std::map<int, std::string> lines = {{1, "COM2:"}, {2, "3"},   {3, "8"},   {5, "19200"}, {10, "Anna Smith"},
                                      {15, "100"},  {19, "30"}, {20, "GR"}, {21, "5"}};
  for (const auto& [number, text] : changes) lines[number] = text;
  return DropFileLines(lines, 52);
}

std::string CrLfLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace vellorim::testing
