// Whole calls at the date prompt: the prompt, its rejections, editing, an accepted date
// and the empty line that ends the call, typed on the local keyboard in a local call or
// sent by a caller on port 1.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";
const std::string kPromptRow = " Enter date in the form MM/DD or press [enter] to quit:";  // trailing blank cut
const std::string kNotValid = " << NOT A VALID DATE!";
const std::string kEndingRows = "\n\n\n Returning to main menu.\n";
const std::string kEndingSent = "\r\n\r\n\r\n Returning to main menu.\r\n\r\n";

class DatePromptCall : public ::testing::Test {
 protected:
  void SetUp() override { call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\nMIRAL=C:\\DATA\\\r\n"); }
  void LocalCaller() { call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM0:"}, {10, "Anna Smith"}, {19, "60"}}, 52)); }
  void RemoteCaller() {
    call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
    call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM1:"}, {10, "Anna Smith"}, {19, "60"}}, 52));
  }
  // Local keys, one for each character.
  void Type(std::initializer_list<std::string> entries) {
    for (const std::string& entry : entries) {
      for (char c : entry) call.host.keys.push_back(std::string(1, c));
    }
  }
  // The rows of the local text window, ending with the last that is not empty.
  std::string WindowText() const {
    std::string text;
    for (int row = 1; row <= 23; ++row) text += call.ScreenRow(row) + "\n";
    return text.erase(text.find_last_not_of('\n') + 1) + "\n";
  }
  CallHarness call;
};

TEST_F(DatePromptCall, LocalRejectionsThenAnEmptyLineEndTheCall) {
  LocalCaller();
  Type({"15\r", "4/31\r", "01/005\r", "\r"});
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(WindowText(), EndsWith(kPromptRow + " 15\n\n 15" + kNotValid + "\n\n" +          //
                                     kPromptRow + " 4/31\n\n 4/31" + kNotValid + "\n\n" +      //
                                     kPromptRow + " 01/005\n\n 01/005" + kNotValid + "\n\n" +  //
                                     kPromptRow + kEndingRows));
  EXPECT_TRUE(call.Sent().empty());
  EXPECT_THAT(call.kit.calls, ::testing::Not(::testing::Contains("FlushInput")));
}

TEST_F(DatePromptCall, LocalEditingWithBackspaceAndDelShowsOnlyWhatIsLeft) {
  LocalCaller();
  Type({"\b", "12/3", "\x7f", "\b", "x\r", "\r"});
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(WindowText(), EndsWith(kPromptRow + " 12x\n\n 12x" + kNotValid + "\n\n" + kPromptRow + kEndingRows));
}

TEST_F(DatePromptCall, LocalExtendedKeyIsPartOfTheEntry) {
  LocalCaller();
  const std::string right_arrow("\0M", 2);
  Type({"7"});
  call.host.keys.push_back(right_arrow);
  Type({"\r", "\r"});
  EXPECT_EQ(call.Run(), 0);
  // The zero byte shows as a blank.
  EXPECT_THAT(WindowText(), EndsWith(kPromptRow + " 7 M\n\n 7 M" + kNotValid + "\n\n" + kPromptRow + kEndingRows));
}

// The operator's keyboard ends before an entry: the call ends as on an empty line.
TEST_F(DatePromptCall, EndOfTheLocalKeyboardEndsTheCall) {
  LocalCaller();
  Type({"7/"});
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(WindowText(), EndsWith(kPromptRow + " 7/\n Returning to main menu.\n"));
}

TEST_F(DatePromptCall, RemoteCallerSeesEachRejectionAndTheLocalScreenMirrorsIt) {
  RemoteCaller();
  call.host.keys = {"9", "/", "9", "\r"};  // the operator's keys are dropped
  call.kit.chunks = {"a/5\r", "1/", "0\r", "\r"};
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(call.Sent(), EndsWith(kPrompt + "a/5\r\n\r\n a/5" + kNotValid + "\r\n\r\n" +  //
                                    kPrompt + "1/0\r\n\r\n 1/0" + kNotValid + "\r\n\r\n" +  //
                                    kPrompt + kEndingSent));
  EXPECT_THAT(WindowText(), EndsWith(kPromptRow + " a/5\n\n a/5" + kNotValid + "\n\n" +  //
                                     kPromptRow + " 1/0\n\n 1/0" + kNotValid + "\n\n" +  //
                                     kPromptRow + kEndingRows));
}

// A terminal that sends CR LF for Enter: each prompt discards the waiting line feed.
TEST_F(DatePromptCall, RemoteDateIsFollowedByALineEndAndTheNextPrompt) {
  RemoteCaller();
  call.kit.chunks = {"15\r\n", "7/4\r\n", "\r\n"};
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(call.Sent(), HasSubstr(kPrompt + "15\r\n\r\n 15" + kNotValid + "\r\n\r\n" + kPrompt + "7/4\r\n\r\n"));
  EXPECT_THAT(call.Sent(), EndsWith(kPrompt + kEndingSent));
  EXPECT_THAT(call.Sent(), ::testing::Not(HasSubstr("\n\n")));  // no line feed came back as an echo
}

TEST_F(DatePromptCall, RemoteFloodWithoutEnterStillEndsInARejection) {
  RemoteCaller();
  call.kit.chunks = {std::string(100000, '1'), "\r", "\r"};
  EXPECT_EQ(call.Run(), 0);
  const std::string kept(1000, '1');
  EXPECT_THAT(call.Sent(),
              EndsWith(kPrompt + kept + "\r\n\r\n " + kept + kNotValid + "\r\n\r\n" + kPrompt + kEndingSent));
}

// Typing 1, Up, Left, 3/32 with a terminal's cursor keys: the keys leave no trace on
// either side, and the entry is judged without them.
TEST_F(DatePromptCall, RemoteCursorAndFunctionKeysAreDropped) {
  RemoteCaller();
  call.kit.chunks = {"1\x1b[A\x1b[D3/32\x1bOP\r", "\x1b", "", "", "\r"};
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(call.Sent(), EndsWith(kPrompt + "13/32\r\n\r\n 13/32" + kNotValid + "\r\n\r\n" + kPrompt + kEndingSent));
  EXPECT_THAT(WindowText(), EndsWith(kPromptRow + " 13/32\n\n 13/32" + kNotValid + "\n\n" + kPromptRow + kEndingRows));
}

TEST_F(DatePromptCall, CarrierDropWhileThePromptWaitsEndsTheCall) {
  RemoteCaller();
  call.kit.chunks = {"7/"};
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(call.Sent(), EndsWith(kPrompt + "7/"));
  EXPECT_THAT(WindowText(), HasSubstr(" Carrier lost ... returning to main menu."));
}

}  // namespace
}  // namespace vellorim::testing
