#include "linux/line_modes.h"

#include <gtest/gtest.h>

namespace vellorim {
namespace {

// A line as a board may leave it: cooked, echoing, mapping CR to LF, 8N1 at 9600.
termios CookedLine() {
  termios modes{};
  modes.c_iflag = ICRNL | IXON | BRKINT | ISTRIP;
  modes.c_oflag = OPOST | ONLCR;
  modes.c_lflag = ECHO | ICANON | ISIG | IEXTEN | ECHOE;
  modes.c_cflag = CS8 | CREAD | CLOCAL | CRTSCTS;
  cfsetispeed(&modes, B9600);
  cfsetospeed(&modes, B9600);
  return modes;
}

TEST(LineModes, RawWithTheFormatSpeedAndFlowControlAskedFor) {
  struct Case {
    const char* what;
    LineSettings settings;
    bool modem_lines;
    tcflag_t cflag;  // of CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CLOCAL
    tcflag_t iflag;  // of IXON | IXOFF
    speed_t speed;
  };
  constexpr LineParity kNone = LineParity::None, kOdd = LineParity::Odd, kEven = LineParity::Even;
  constexpr LineFlowControl kNoFlow = LineFlowControl::None, kXon = LineFlowControl::XonXoff,
                            kRts = LineFlowControl::RtsCts;
  const Case cases[] = {
      {"8N1 at 19200", {8, kNone, 0, 19200, kNoFlow}, false, CS8 | CLOCAL, 0, B19200},
      {"7E1 at 2400", {7, kEven, 0, 2400, kNoFlow}, false, CS7 | PARENB | CLOCAL, 0, B2400},
      {"odd parity, two stop bits",
       {8, kOdd, 2, 9600, kNoFlow},
       false,
       CS8 | PARENB | PARODD | CSTOPB | CLOCAL,
       0,
       B9600},
      {"odd data bits count as 8", {0, kNone, 0, 9600, kNoFlow}, false, CS8 | CLOCAL, 0, B9600},
      {"XON/XOFF", {8, kNone, 0, 38400, kXon}, false, CS8 | CLOCAL, IXON | IXOFF, B38400},
      {"RTS/CTS", {8, kNone, 0, 38400, kRts}, false, CS8 | CRTSCTS | CLOCAL, 0, B38400},
      {"speed 0 keeps the line's", {8, kNone, 0, 0, kNoFlow}, false, CS8 | CLOCAL, 0, B9600},
      {"a rate without a constant is left to termios2", {8, kNone, 0, 14400, kNoFlow}, false, CS8 | CLOCAL, 0, B9600},
      {"a FOSSIL request keeps speed and format",
       {7, kEven, 2, 2400, kRts, true},
       false,
       CS8 | CRTSCTS | CLOCAL,
       0,
       B9600},
      {"a line the board handed over keeps speed and format",
       {7, kEven, 2, 2400, kRts, false, TelnetMode::Off, 5},
       false,
       CS8 | CRTSCTS | CLOCAL,
       0,
       B9600},
      {"modem lines: DCD counts", {8, kNone, 0, 9600, kNoFlow}, true, CS8, 0, B9600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    termios modes = LineModes(CookedLine(), c.settings, c.modem_lines);
    EXPECT_EQ(modes.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CLOCAL), c.cflag);
    EXPECT_EQ(modes.c_iflag, c.iflag);
    EXPECT_EQ(modes.c_oflag & OPOST, 0u);
    EXPECT_EQ(modes.c_lflag & (ECHO | ICANON | ISIG | IEXTEN | ECHONL), 0u);
    EXPECT_NE(modes.c_cflag & CREAD, 0u);
    EXPECT_EQ(cfgetospeed(&modes), c.speed);
    EXPECT_EQ(cfgetispeed(&modes), c.speed);
    EXPECT_EQ(modes.c_cc[VMIN], 1);
    EXPECT_EQ(modes.c_cc[VTIME], 0);
  }
}

// Speed 0 means the line as found: its data bits, parity and stop bits stay too, also when
// the data bits asked for are empty.
TEST(LineModes, SpeedZeroKeepsTheCharacterFormatAsFound) {
  termios found = CookedLine();
  found.c_cflag = (found.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB;
  for (const LineSettings& settings : {LineSettings{8, LineParity::None, 0, 0}, LineSettings{0, LineParity::None, 0, 0},
                                       LineSettings{5, LineParity::Odd, 0, 0}}) {
    termios modes = LineModes(found, settings, false);
    EXPECT_EQ(modes.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB), tcflag_t{CS7 | PARENB | CSTOPB});
    EXPECT_EQ(cfgetospeed(&modes), B9600);
  }
}

TEST(LineModes, OnlyARateWithoutAConstantNeedsTermios2) {
  EXPECT_TRUE(NeedsArbitrarySpeed({8, LineParity::None, 0, 14400}));
  EXPECT_TRUE(NeedsArbitrarySpeed({8, LineParity::None, 0, 7200}));
  EXPECT_FALSE(NeedsArbitrarySpeed({8, LineParity::None, 0, 19200}));
  EXPECT_FALSE(NeedsArbitrarySpeed({8, LineParity::None, 0, 0}));
  EXPECT_FALSE(NeedsArbitrarySpeed({8, LineParity::None, 0, -300}));
  EXPECT_FALSE(NeedsArbitrarySpeed({8, LineParity::None, 0, 14400, LineFlowControl::None, true}));  // FOSSIL keeps it
}

}  // namespace
}  // namespace vellorim
