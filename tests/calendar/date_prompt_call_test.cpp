// Whole local calls at the date prompt, typed on the local keyboard: the prompt, its
// rejections, editing, and the empty line that ends the call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit:";  // as a screen row
const std::string kNotValid = " << NOT A VALID DATE!";
const std::string kEnding = "\n\n\n Returning to main menu.\n";

class LocalCall : public ::testing::Test {
 protected:
  void SetUp() override {
    call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\nMIRAL=C:\\DATA\\\r\n");
    call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM0:"}, {10, "Anna Smith"}, {19, "60"}}, 52));
  }
  // The keys, one after another; an entry's characters each make a key.
  void Type(std::initializer_list<std::string> entries) {
    for (const std::string& entry : entries) {
      for (char c : entry) call.host.keys.push_back(std::string(1, c));
    }
  }
  CallHarness call;
};

// What follows the banner: everything the date prompt and the call's end put on the screen.
TEST_F(LocalCall, RejectionsThenAnEmptyLineEndTheCall) {
  Type({"15\r", "4/31\r", "01/005\r", "\r"});
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(call.ScreenText(),
              ::testing::EndsWith(kPrompt + " 15\n\n 15" + kNotValid + "\n\n" +          //
                                  kPrompt + " 4/31\n\n 4/31" + kNotValid + "\n\n" +      //
                                  kPrompt + " 01/005\n\n 01/005" + kNotValid + "\n\n" +  //
                                  kPrompt + kEnding));
  EXPECT_TRUE(call.kit.calls.empty());
  EXPECT_TRUE(call.Sent().empty());
}

TEST_F(LocalCall, EditingWithBackspaceAndDelShowsOnlyWhatIsLeft) {
  Type({"\b", "12/3", "\x7f", "\b", "x\r", "\r"});
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(call.ScreenText(),
              ::testing::EndsWith(kPrompt + " 12x\n\n 12x" + kNotValid + "\n\n" + kPrompt + kEnding));
}

TEST_F(LocalCall, ExtendedKeyIsPartOfTheEntry) {
  const std::string right_arrow("\0M", 2);
  Type({"7"});
  call.host.keys.push_back(right_arrow);
  Type({"\r", "\r"});
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(call.ScreenText(), ::testing::EndsWith(kPrompt + " 7" + right_arrow + "\n\n 7" + right_arrow +
                                                     kNotValid + "\n\n" + kPrompt + kEnding));
}

TEST_F(LocalCall, EmptyLineAtTheFirstPromptEndsTheCallWithoutADisplay) {
  Type({"\r"});
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(call.ScreenText(), ::testing::EndsWith(kPrompt + kEnding));
  EXPECT_THAT(call.ScreenText(), ::testing::Not(::testing::HasSubstr("Searching")));
}

// The operator's keyboard ends before an entry: the call ends as on an empty line.
TEST_F(LocalCall, EndOfTheLocalKeyboardEndsTheCall) {
  Type({"7/"});
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(call.ScreenText(), ::testing::EndsWith(kPrompt + " 7/\n Returning to main menu.\n"));
}

}  // namespace
}  // namespace vellorim::testing
