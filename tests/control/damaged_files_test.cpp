// Every file the door reads, replaced in turn by something no operator meant to put there:
// each call still ends with its defined outcome and exit code 0, without waiting on anything
// but its own pauses.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

enum class Damage { RandomBytes, TenMegabyteLine, Empty, Directory, Unreadable };

// What the call does with the damaged file.
enum class Outcome {
  AsIfAbsent,    // the caller receives what a call without the file sends
  AsIfEmpty,     // the caller receives what a call with the file empty sends
  EndsNormally,  // whatever the file's lines say; the call ends through its goodbye
  Failure75,     // the call ends with the path/file access error
  Failure70,     // the call ends with the permission error
};

struct DamageCase {
  const char* file;
  Damage damage;
  Outcome outcome;
};

// Even root cannot open this write-only control file for reading.
constexpr char kUnreadableForAll[] = "/proc/sys/vm/drop_caches";

std::string RandomBytes() {
  std::mt19937 generator(13);
  std::string bytes(256 * 1024, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

// A remote caller asks for one date and leaves; every file has something for that date.
void WriteDoorDirectory(CallHarness& call) {
  call.WriteFile("MIRALCON.CFG", CrLfLines({"BBSNAME=Test Board"}));
  call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM1:"}, {10, "Anna Smith"}, {19, "60"}, {20, "GR"}}, 52));
  call.WriteFile("MIRAL.BIR", CrLfLines({"B0704     Bob Jones"}));
  call.WriteFile("MIRAL.LCL", CrLfLines({"S07041776 A local event"}));
  call.WriteFile("MIRAL.JUL", CrLfLines({"B07041804 Nathaniel Hawthorne", "D07041826 John Adams"}));
  call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
  call.kit.chunks = {"7/4\r", "\r"};
}

std::string SentWith(const char* file, std::optional<std::string> bytes) {
  CallHarness call;
  WriteDoorDirectory(call);
  std::filesystem::remove(std::filesystem::path(call.root) / file);
  if (bytes) call.WriteFile(file, *bytes);
  call.Run();
  return call.Sent();
}

void Apply(CallHarness& call, const char* file, Damage damage) {
  std::filesystem::path path = std::filesystem::path(call.root) / file;
  std::filesystem::remove(path);
  switch (damage) {
    case Damage::RandomBytes: call.WriteFile(file, RandomBytes()); break;
    case Damage::TenMegabyteLine: call.WriteFile(file, std::string(10 * 1024 * 1024, 'A')); break;
    case Damage::Empty: call.WriteFile(file, ""); break;
    case Damage::Directory: call.MakeDirectory(file); break;
    case Damage::Unreadable: std::filesystem::create_symlink(kUnreadableForAll, path); break;
  }
}

bool NothingIsUnreadableHere() {
  int fd = open(kUnreadableForAll, O_RDONLY);
  if (fd >= 0) close(fd);
  return fd >= 0 || errno != EACCES;
}

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, EndsTheCallWithItsOutcome) {
  const DamageCase& c = GetParam();
  if (c.damage == Damage::Unreadable && NothingIsUnreadableHere()) {
    GTEST_SKIP() << kUnreadableForAll << " can be read here, so no file is unreadable for this user";
  }
  CallHarness call;
  WriteDoorDirectory(call);
  Apply(call, c.file, c.damage);
  double started = call.host.now.SecondsSinceMidnight();

  EXPECT_EQ(call.Run(), 0);

  // The fake clock moves only while the door waits: at most the error and goodbye pauses.
  EXPECT_LE(call.host.now.SecondsSinceMidnight() - started, 6.0);
  std::string screen = call.ScreenText();
  EXPECT_NE(screen.find(" Returning to main menu."), std::string::npos) << screen;
  switch (c.outcome) {
    case Outcome::AsIfAbsent: EXPECT_EQ(call.Sent(), SentWith(c.file, std::nullopt)); break;
    case Outcome::AsIfEmpty: EXPECT_EQ(call.Sent(), SentWith(c.file, "")); break;
    case Outcome::EndsNormally: break;
    case Outcome::Failure75:
      EXPECT_NE(screen.find("Error type: 75  has occurred."), std::string::npos) << screen;
      break;
    case Outcome::Failure70:
      EXPECT_NE(screen.find("Error type: 70  has occurred."), std::string::npos) << screen;
      break;
  }
  const std::vector<std::string>& kit_calls = call.kit.calls;
  bool opened = std::any_of(kit_calls.begin(), kit_calls.end(),
                            [](const std::string& kit_call) { return kit_call.starts_with("Open"); });
  if (opened) {
    EXPECT_EQ(kit_calls.back(), "Close") << "the port is closed however the call ends";
  }
}

constexpr DamageCase kCases[] = {
    {"MIRALCON.CFG", Damage::RandomBytes, Outcome::AsIfEmpty},
    {"MIRALCON.CFG", Damage::TenMegabyteLine, Outcome::AsIfEmpty},
    {"MIRALCON.CFG", Damage::Empty, Outcome::AsIfEmpty},
    {"MIRALCON.CFG", Damage::Directory, Outcome::Failure75},
    {"MIRALCON.CFG", Damage::Unreadable, Outcome::Failure70},
    {"DOOR.SYS", Damage::RandomBytes, Outcome::EndsNormally},
    {"DOOR.SYS", Damage::TenMegabyteLine, Outcome::AsIfEmpty},
    {"DOOR.SYS", Damage::Empty, Outcome::AsIfEmpty},
    {"DOOR.SYS", Damage::Directory, Outcome::Failure75},
    {"DOOR.SYS", Damage::Unreadable, Outcome::Failure70},
    {"MIRAL.BIR", Damage::RandomBytes, Outcome::AsIfAbsent},
    {"MIRAL.BIR", Damage::TenMegabyteLine, Outcome::AsIfAbsent},
    {"MIRAL.BIR", Damage::Empty, Outcome::AsIfAbsent},
    {"MIRAL.BIR", Damage::Directory, Outcome::Failure75},
    {"MIRAL.BIR", Damage::Unreadable, Outcome::Failure70},
    {"MIRAL.LCL", Damage::RandomBytes, Outcome::AsIfAbsent},
    {"MIRAL.LCL", Damage::TenMegabyteLine, Outcome::AsIfAbsent},
    {"MIRAL.LCL", Damage::Empty, Outcome::AsIfAbsent},
    {"MIRAL.LCL", Damage::Directory, Outcome::Failure75},
    {"MIRAL.LCL", Damage::Unreadable, Outcome::Failure70},
    {"MIRAL.JUL", Damage::RandomBytes, Outcome::AsIfAbsent},
    {"MIRAL.JUL", Damage::TenMegabyteLine, Outcome::AsIfAbsent},
    {"MIRAL.JUL", Damage::Empty, Outcome::AsIfAbsent},
    {"MIRAL.JUL", Damage::Directory, Outcome::Failure75},
    {"MIRAL.JUL", Damage::Unreadable, Outcome::Failure70},
};

std::string CaseName(const ::testing::TestParamInfo<DamageCase>& info) {
  static constexpr const char* kDamageNames[] = {"RandomBytes", "TenMegabyteLine", "Empty", "Directory", "Unreadable"};
  std::string name = info.param.file;
  std::erase(name, '.');
  return name + "_" + kDamageNames[static_cast<int>(info.param.damage)];
}

INSTANTIATE_TEST_SUITE_P(EachFileInTurn, DamagedFile, ::testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace vellorim::testing
