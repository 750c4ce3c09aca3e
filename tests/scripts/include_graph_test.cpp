// scripts/include-graph --check run on a copy of the tree with an include added that closes
// a cycle between files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string output;
};

class IncludeGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vellorim-include-graph-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    for (const char* part : {"src", "tools", "scripts"}) {
      fs::copy(fs::path(VELLORIM_SOURCE_DIR) / part, root_ / part, fs::copy_options::recursive);
    }
  }
  void TearDown() override { fs::remove_all(root_); }

  void AddInclude(const std::string& file, const std::string& header) {
    std::ofstream(root_ / file, std::ios::app) << "#include \"" << header << "\"\n";
  }

  Outcome Check() {
    std::string command = (root_ / "scripts" / "include-graph").string() + " --check 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.output.append(buffer, n);
    int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
  }

  fs::path root_;
};

struct CycleCase {
  const char* file;
  const char* header;
  const char* one_end;
  const char* other_end;
};

class IncludeGraphCycle : public IncludeGraph, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(IncludeGraphCycle, FailsAndNamesTheFilesOfTheCycle) {
  const CycleCase& c = GetParam();
  AddInclude(c.file, c.header);
  Outcome outcome = Check();
  EXPECT_EQ(outcome.status, 1) << outcome.output;
  EXPECT_NE(outcome.output.find("files that include each other"), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find(c.one_end), std::string::npos) << outcome.output;
  EXPECT_NE(outcome.output.find(c.other_end), std::string::npos) << outcome.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeGraphCycle,
    ::testing::Values(
        // Within one directory, through a source file: page_pause.cpp includes output.h.
        CycleCase{"src/terminal/output.cpp", "terminal/page_pause.h", "terminal/output", "terminal/page_pause"},
        // Between two source files: the Linux serial kit includes line_descriptor.h.
        CycleCase{"src/linux/line_descriptor.cpp", "linux/serial_kit.h", "linux/serial_kit", "linux/line_descriptor"},
        // Between two headers: records.h includes charset.h.
        CycleCase{"src/core/charset.h", "core/records.h", "core/charset", "core/records"},
        // In the tool, whose own headers are included without a directory.
        CycleCase{"tools/day_display.cpp", "bulletin.h", "tools/day_display", "tools/bulletin"}));

}  // namespace
