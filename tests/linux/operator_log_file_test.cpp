// The operator log file: appended line by line, never truncated, never blocking the call.
#include "linux/operator_log_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vellorim {
namespace {

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vellorim-log-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Text(const std::string& path) const {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string dir_;
};

TEST_F(LogFile, AppendsEachLineToWhatIsThere) {
  std::string path = dir_ + "/door.log";
  std::ofstream(path) << "from yesterday\n";
  AppendLogLine(path, "first");
  AppendLogLine(path, "second");
  EXPECT_EQ(Text(path), "from yesterday\nfirst\nsecond\n");
}

TEST_F(LogFile, ANewLogIsNotReadableByEveryone) {
  std::string path = dir_ + "/new.log";
  AppendLogLine(path, "line");
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777 & ~0640, 0u);
}

TEST_F(LogFile, ALogThatCannotBeWrittenIsSkipped) {
  AppendLogLine(dir_ + "/no/such/dir/door.log", "line");
  AppendLogLine(dir_, "line");  // a directory
  std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  AppendLogLine(fifo, "line");  // no reader: must not block
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/no"));
}

TEST(LogText, EveryByteShowsAsItsGlyphSoNothingActsAsAControlCode) {
  EXPECT_EQ(LogText("Anna Smith"), "Anna Smith");
  EXPECT_EQ(LogText("A\x1b[2J\r\n\x07"), "A\u2190[2J\u266a\u25d9\u2022");
  EXPECT_EQ(LogText("J\x81rgen"), "J\u00fcrgen");
}

// A UTF-8 line keeps its characters; those that would act on a terminal (a C1 control, a
// right-to-left override) show as '?', a C0 control as its glyph.
TEST(LogText, AUtf8LineKeepsItsCharactersButNoneThatActs) {
  EXPECT_EQ(LogText("J\xC3\xBCrgen G\xC3\xB6"
                    "del"),
            "J\u00fcrgen G\u00f6"
            "del");
  EXPECT_EQ(LogText("Zo\xC3\xAB\xC2\x9B"
                    "2J\xE2\x80\xAE\x1b"),
            "Zo\u00eb?2J?\u2190");
}

}  // namespace
}  // namespace vellorim
