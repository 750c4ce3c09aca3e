#include "linux/telnet_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace vellorim {
namespace {

struct ReceiveCase {
  const char* what;
  std::vector<std::string> pieces;  // as the line delivers them, one read each
  std::string keys;
};

class TelnetLineReceives : public ::testing::TestWithParam<ReceiveCase> {};

// One line object takes all the pieces, so a CR, an FF or a subnegotiation left open by one read
// must be remembered for the next. None of these inputs calls for an answer, hence the empty
// output.
TEST_P(TelnetLineReceives, TheCallersKeys) {
  std::string output;
  TelnetLine line(output);
  std::string keys;
  for (const std::string& piece : GetParam().pieces) line.Receive(piece, keys);
  EXPECT_EQ(keys, GetParam().keys);
  EXPECT_EQ(output, "");
}

INSTANTIATE_TEST_SUITE_P(
    Input, TelnetLineReceives,
    ::testing::Values(ReceiveCase{"DoubledFfIsOneByte",
                                  {"a\xFF\xFF"
                                   "b"},
                                  "a\xFF"
                                  "b"},
                      ReceiveCase{"CrLfAcrossReads", {"7\r", "\n4"}, "7\r4"},
                      ReceiveCase{"CrNulAcrossReads", {"\r", std::string(1, '\0')}, "\r"},
                      ReceiveCase{"ACommandBetweenCrAndNul", {std::string("\r\xFF\xF1\0", 4)}, "\r"},
                      ReceiveCase{"TwoCrsAreTwoEnters", {"\r\r\n"}, "\r\r"},
                      ReceiveCase{"BareLfIsEnterNulAloneStaysAKey", {std::string("\n\0", 2)}, std::string("\r\0", 2)},
                      ReceiveCase{"LfAfterAKeyIsEnter", {"7/4\n"}, "7/4\r"},
                      ReceiveCase{"OverlongSubnegotiationIsDroppedToItsEnd",
                                  {"a\xFF\xFA\x18" + std::string(20000, 'x'), std::string(5000, 'y') + "\xFF\xF0"
                                                                                                       "b"},
                                  "ab"},
                      ReceiveCase{"DoubledFfInsideAnOverlongSubnegotiation",
                                  {"\xFF\xFA\x18" + std::string(17000, 'x') +
                                   "\xFF\xFF"
                                   "z\xFF\xF0"
                                   "c"},
                                  "c"},
                      ReceiveCase{"ACommandSplitAcrossReads",
                                  {"1\xFF",
                                   "\xF4"
                                   "2"},
                                  "12"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(TelnetLine, OffersItsOptionsOnceAndAgreesToBinaryBothWays) {
  std::string output;
  TelnetLine line(output);
  line.StartNegotiation();
  // Six commands of three bytes: WILL ECHO, WILL and DO SGA, WILL and DO BINARY, and DO for the
  // window size.
  EXPECT_EQ(output, std::string("\xFF\xFB\x01\xFF\xFB\x03\xFF\xFD\x03\xFF\xFB\x00\xFF\xFD\x00\xFF\xFD\x1F", 18));
  output.clear();
  std::string keys;
  line.Receive(std::string("\xFF\xFD\x00\xFF\xFB\x00", 6), keys);  // DO BINARY, WILL BINARY: as offered, no answer
  // A second start must add nothing, as the offers are already out.
  line.StartNegotiation();
  EXPECT_EQ(output, "");
}

struct EchoCase {
  const char* what;
  std::string from_client;
  bool door_echoes;
};

// The client's DONT ECHO refuses the door's offer, or takes back what it agreed to. Inside a
// subnegotiation only an IAC that is not doubled starts a command, as the library reads it.
TEST(TelnetLine, EchoesUntilTheClientSaysDontEcho) {
  // The last answer counts: DO ECHO after a refusal turns the echo on again. DONT for another
  // option, here SGA, leaves it alone.
  const EchoCase cases[] = {
      {"no answer yet", "", true},
      {"DO ECHO", "\xFF\xFD\x01", true},
      {"DONT ECHO refusing the offer", "\xFF\xFE\x01", false},
      {"DONT ECHO after DO ECHO", "\xFF\xFD\x01\xFF\xFE\x01", false},
      {"DONT ECHO then DO ECHO", "\xFF\xFE\x01\xFF\xFD\x01", true},
      {"the bytes of DONT ECHO inside a subnegotiation", "\xFF\xFA\x18\xFF\xFF\xFE\x01\xFF\xF0", true},
      {"DONT ECHO that breaks into a subnegotiation", "\xFF\xFA\x18\xFF\xFE\x01\xFF\xF0", false},
      {"DONT SGA", "\xFF\xFE\x03", true},
  };
  for (const EchoCase& c : cases) {
    std::string output;
    TelnetLine line(output);
    line.StartNegotiation();
    std::string keys;
    // One byte for each call puts a read boundary at every place within a command.
    for (char byte : c.from_client) line.Receive(std::string(1, byte), keys);  // any split
    EXPECT_EQ(line.DoorEchoes(), c.door_echoes) << c.what;
  }
}

TEST(TelnetLine, TheWindowSizeGivesItsRowsAndFollowsChanges) {
  std::string output;
  TelnetLine line(output);
  std::string keys;
  EXPECT_EQ(line.WindowRows(), 0);
  line.Receive("\xFF\xFB\x1F\xFF\xFA\x1F" + std::string("\0\x50\0\x18", 4) + "\xFF\xF0", keys);
  EXPECT_EQ(line.WindowRows(), 24);
  EXPECT_EQ(line.WindowColumns(), 80);
  line.Receive("\xFF\xFA\x1F" + std::string("\x01\x00\x01\xFF\xFF", 5) + "\xFF\xF0", keys);
  EXPECT_EQ(line.WindowRows(), 511);
  EXPECT_EQ(line.WindowColumns(), 256);
  line.Receive("\xFF\xFA\x1F\x01\xFF\xF0", keys);  // too short: no size
  EXPECT_EQ(line.WindowRows(), 511);
  EXPECT_EQ(line.WindowColumns(), 256);
  EXPECT_EQ(keys, "");
}

// The client's first answer to the door's offers tells how far away it is; data, and a
// client that has been offered nothing, tell nothing.
TEST(TelnetLine, TheFirstNegotiationAfterTheOffersGivesTheRoundTrip) {
  std::string output, keys;
  TelnetLine silent(output);
  silent.Receive("\xFF\xFD\x01", keys);
  EXPECT_EQ(silent.RoundTripMs(), -1);  // nothing offered yet
  TelnetLine line(output);
  line.StartNegotiation();
  line.Receive("abc", keys);
  EXPECT_EQ(line.RoundTripMs(), -1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the way to the client and back
  line.Receive("\xFF\xFD\x01", keys);
  int round_trip = line.RoundTripMs();
  EXPECT_GE(round_trip, 20);
  line.Receive("\xFF\xFD\x03", keys);  // later answers change nothing
  EXPECT_EQ(line.RoundTripMs(), round_trip);
}

struct CommandStartCase {
  std::string bytes;
  size_t start;
  bool held_back;
};

TEST(TelnetCommandStart, FindsTheFirstNegotiationOnly) {
  const CommandStartCase cases[] = {
      {"7/4\r", std::string::npos, false},
      {"ab\xFF\xFD\x01", 2, false},
      {"\xFF\xFA\x1F", 0, false},
      {"x\xFF\xFB\x03", 1, false},
      {"\xFF\xFC\x03", 0, false},
      {"\xFF\xFE\x01", 0, false},
      {"\xFF\xF4"
       "a\xFF\xFF\xFD",
       std::string::npos, false},  // IP, then a doubled FF and a key
      {"ab\xFF", std::string::npos, true},
      {"\xFF\xFF\xFF", std::string::npos, true},
  };
  for (const CommandStartCase& c : cases) {
    bool held = false;
    EXPECT_EQ(TelnetCommandStart(c.bytes, &held), c.start) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(held, c.held_back) << ::testing::PrintToString(c.bytes);
  }
}

TEST(TelnetLine, DoublesFfInOutputAndAnswersInOrder) {
  std::string output;
  TelnetLine line(output);
  line.Send(
      "a\xFF"
      "b");
  std::string keys;
  line.Receive("\xFF\xFD\x01", keys);  // DO ECHO
  line.Send("c");
  EXPECT_EQ(output,
            "a\xFF\xFF"
            "b\xFF\xFB\x01"
            "c");
}

}  // namespace
}  // namespace vellorim
