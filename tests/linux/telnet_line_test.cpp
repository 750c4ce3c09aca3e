#include "linux/telnet_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellorim {
namespace {

struct ReceiveCase {
  const char* what;
  std::vector<std::string> pieces;  // as the line delivers them, one read each
  std::string keys;
};

class TelnetLineReceives : public ::testing::TestWithParam<ReceiveCase> {};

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
    ::testing::Values(ReceiveCase{"DoubledFfIsOneByte", {"a\xFF\xFF" "b"}, "a\xFF" "b"},
                      ReceiveCase{"CrLfAcrossReads", {"7\r", "\n4"}, "7\r4"},
                      ReceiveCase{"CrNulAcrossReads", {"\r", std::string(1, '\0')}, "\r"},
                      ReceiveCase{"ACommandBetweenCrAndNul", {std::string("\r\xFF\xF1\0", 4)}, "\r"},
                      ReceiveCase{"TwoCrsAreTwoEnters", {"\r\r\n"}, "\r\r"},
                      ReceiveCase{"LfAndNulAloneStayKeys", {std::string("\n\0", 2)}, std::string("\n\0", 2)},
                      ReceiveCase{"ACommandSplitAcrossReads", {"1\xFF", "\xF4" "2"}, "12"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(TelnetLine, DoublesFfInOutputAndAnswersInOrder) {
  std::string output;
  TelnetLine line(output);
  line.Send("a\xFF" "b");
  std::string keys;
  line.Receive("\xFF\xFD\x01", keys);  // DO ECHO
  line.Send("c");
  EXPECT_EQ(output, "a\xFF\xFF" "b\xFF\xFB\x01" "c");
}

}  // namespace
}  // namespace vellorim
