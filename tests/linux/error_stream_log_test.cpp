// The log's copy on standard error never waits for a reader: a full pipe drops lines and
// counts them, and reports the count first once it takes lines again.
#include "linux/error_stream_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

namespace vellorim {
namespace {

class FullPipe : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    fcntl(fds_[1], F_SETPIPE_SZ, 4096);
    // The pipe stays blocking for everyone else: the log must not depend on its flags.
    ASSERT_EQ(fcntl(fds_[1], F_GETFL) & O_NONBLOCK, 0);
  }
  void TearDown() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  // Fills the pipe to the brim, through a non-blocking opening of its own.
  void Fill() {
    int flags = fcntl(fds_[1], F_GETFL);
    int filler = open(("/proc/self/fd/" + std::to_string(fds_[1])).c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    while (write(filler, "x", 1) == 1) {
    }
    close(filler);
    ASSERT_EQ(fcntl(fds_[1], F_GETFL), flags);
  }
  std::string Drain() {
    int flags = fcntl(fds_[0], F_GETFL);
    fcntl(fds_[0], F_SETFL, flags | O_NONBLOCK);
    std::string text;
    char buffer[8192];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    fcntl(fds_[0], F_SETFL, flags);
    return text;
  }
  int fds_[2] = {-1, -1};
};

TEST_F(FullPipe, DropsLinesAndReportsTheirCountFirstOnceItTakesLinesAgain) {
  ErrorStreamLog log(fds_[1]);
  log.Write("2024-07-01 12:00:00 Vellorim node 3: first");
  Fill();
  log.Write("2024-07-01 12:00:01 Vellorim node 3: dropped");  // returns at once
  log.Write("2024-07-01 12:00:02 Vellorim node 3: dropped too");
  EXPECT_EQ(Drain().find_first_not_of('x', 44), std::string::npos);  // "first", then the filling

  log.Write("2024-07-01 12:00:03 Vellorim node 3: next");
  EXPECT_EQ(Drain(),
            "2024-07-01 12:00:03 Vellorim node 3: 2 lines of the log could not be written to standard error and "
            "were dropped.\n2024-07-01 12:00:03 Vellorim node 3: next\n");
  EXPECT_EQ(log.TakeDroppedNote(), std::nullopt);
}

// A line longer than the pipe holds goes in part; its rest goes before the next line.
TEST_F(FullPipe, ALineTakenInPartIsFinishedBeforeTheNext) {
  ErrorStreamLog log(fds_[1]);
  std::string long_line = "2024-07-01 12:00:00 Vellorim: " + std::string(6000, 'y');
  log.Write(long_line);
  std::string first = Drain();
  ASSERT_LT(first.size(), long_line.size());
  log.Write("2024-07-01 12:00:01 Vellorim: next");
  EXPECT_EQ(first + Drain(), long_line + "\n2024-07-01 12:00:01 Vellorim: next\n");
}

TEST_F(FullPipe, WhatTheStreamNeverTookIsReportedElsewhere) {
  ErrorStreamLog log(fds_[1]);
  Fill();
  log.Write("2024-07-01 12:00:00 Vellorim: dropped");
  EXPECT_EQ(log.TakeDroppedNote(), "1 line of the log could not be written to standard error and was dropped.");
  EXPECT_EQ(log.TakeDroppedNote(), std::nullopt);
}

// SIGPIPE ignored, as the door has it: the write fails and the line is dropped.
TEST_F(FullPipe, AStreamWithoutAReaderDropsTheLine) {
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);
  int lone[2];
  ASSERT_EQ(pipe(lone), 0);
  close(lone[0]);
  ErrorStreamLog log(lone[1]);
  log.Write("2024-07-01 12:00:00 Vellorim: nobody reads");
  EXPECT_TRUE(log.TakeDroppedNote().has_value());
  close(lone[1]);
  sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace
}  // namespace vellorim
