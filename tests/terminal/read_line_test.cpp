// Keys and typed lines: where keys come from, echo, editing, and the bound on a line.
#include <gtest/gtest.h>

#include <string>

#include "core/diversions.h"
#include "terminal/caller_line.h"
#include "terminal/output.h"
#include "terminal/read_line.h"

namespace vellorim::testing {
namespace {

class ReadLineTest : public ::testing::Test {
 protected:
  CallerLine line;
  CallHarness& call = line.call;
};

// The local keys run out and the local keyboard ends meanwhile: that changes nothing either.
TEST_F(ReadLineTest, RemoteCallerTypesAndLocalKeysAreConsumedAndLost) {
  call.host.keys = {"q", "w", "\r"};
  call.kit.chunks = {"ab", "c\r"};
  EXPECT_EQ(ReadLine(), "abc");
  EXPECT_EQ(call.Sent(), "abc\r\n");
  EXPECT_EQ(call.ScreenRow(1), "abc");
  EXPECT_EQ(call.host.screen.CursorRow(), 2);
  EXPECT_EQ(call.host.screen.CursorColumn(), 1);
  EXPECT_TRUE(call.host.keys.empty());
}

TEST_F(ReadLineTest, LocalModeReadsTheKeyboardOnlyAndSendsNothing) {
  line.InLocalMode();
  call.host.keys = {"1", "/", "5", "\r"};
  call.kit.chunks = {"9/9\r"};
  EXPECT_EQ(ReadLine(), "1/5");
  EXPECT_EQ(call.ScreenRow(1), "1/5");
  EXPECT_TRUE(call.kit.sent.empty());
  EXPECT_TRUE(call.kit.calls.empty());
  EXPECT_EQ(call.kit.chunks.size(), 1u);
}

TEST_F(ReadLineTest, EchoKeepsTheColorLastGivenAndSendsNoSequenceOfItsOwn) {
  line.WithColor();
  SetColor(TextColor::LightCyan);
  call.kit.chunks = {"x\r"};
  ReadLine();
  EXPECT_EQ(call.Sent(), "x\r\n");
  EXPECT_EQ(call.host.screen.At(1, 1), (Cell{'x', 11, 0}));
}

struct EditCase {
  const char* name;
  std::string typed;  // without the Enter
  std::string line;
  std::string sent;  // without the echo of the Enter
  std::string screen;
};

TEST(ReadLineEditing, BackspaceDelAndOrdinaryKeys) {
  const EditCase cases[] = {
      {"three typed, three erased", "abc\b\b\b", "", "abc" + Erased(3), ""},
      {"backspace and DEL on an empty line",
       "\b\x7f"
       "x\b\x7f\b",
       "", "x" + Erased(1), ""},
      {"DEL erases like backspace",
       "ab\x7f"
       "c",
       "ac", "ab" + Erased(1) + "c", "ac"},
      {"case kept", "AbC", "AbC", "AbC", "AbC"},
      {"line feed and control characters belong to the line", "a\nb\x01", "a\nb\x01", "a\nb\x01", "a\u25D9b\u263A"},
  };
  for (const EditCase& c : cases) {
    CallerLine line;
    line.call.kit.chunks = {c.typed + "\r"};
    EXPECT_EQ(ReadLine(), c.line) << c.name;
    EXPECT_EQ(line.call.Sent(), c.sent + "\r\n") << c.name;
    EXPECT_EQ(line.call.ScreenRow(1), c.screen) << c.name;
  }
}

// The carrier drops for a moment just as the first erase is sent: the character leaves the
// line all the same, the local screen keeps it, and the next erase reaches both sides.
TEST_F(ReadLineTest, CharacterIsRemovedEvenWhenTheEraseCannotBeSent) {
  call.kit.faults.Fail(SeamOp::KitWriteByte, 1, 0);
  call.kit.chunks = {"ab\b\bc\r"};
  EXPECT_EQ(ReadLine(), "c");
  EXPECT_EQ(call.Sent(), "ab" + Erased(1) + "c\r\n");
  EXPECT_EQ(call.ScreenRow(1), "ac");
}

// The caller's client echoes for itself: nothing goes back to the caller, neither keys nor
// erases nor the line end, while the local screen shows the line as typed.
TEST_F(ReadLineTest, NoEchoToACallerWhoseClientEchoes) {
  call.kit.echo_wanted = false;
  call.kit.chunks = {"ab\bc\r"};
  EXPECT_EQ(ReadLine(), "ac");
  EXPECT_EQ(call.Sent(), "");
  EXPECT_EQ(call.ScreenRow(1), "ac");
  EXPECT_EQ(call.host.screen.CursorRow(), 2);
}

TEST_F(ReadLineTest, LocalExtendedKeyIsEchoedAndAppendedAsItsTwoCharacters) {
  line.InLocalMode();
  const std::string up_arrow("\0H", 2);
  call.host.keys = {"1", up_arrow, "\r"};
  EXPECT_EQ(ReadLine(), "1" + up_arrow);
  EXPECT_EQ(call.host.screen.At(1, 2).glyph, U' ');  // the zero byte's glyph
  EXPECT_EQ(call.host.screen.At(1, 3).glyph, 'H');
  EXPECT_EQ(call.host.screen.CursorRow(), 2);
}

TEST_F(ReadLineTest, FloodWithoutEnterKeepsAThousandCharactersAndStillAnswersEnter) {
  call.kit.chunks = {std::string(100000, 'x') + "\r"};
  EXPECT_EQ(ReadLine(), std::string(1000, 'x'));
  EXPECT_EQ(call.Sent(), std::string(1000, 'x') + "\r\n");
}

TEST_F(ReadLineTest, KeysPastTheBoundComeBackAfterABackspace) {
  call.kit.chunks = {std::string(1002, 'x') + "\byz\r"};
  EXPECT_EQ(ReadLine(), std::string(999, 'x') + "y");
  EXPECT_EQ(call.Sent(), std::string(1000, 'x') + Erased(1) + "y\r\n");
}

TEST_F(ReadLineTest, ExtendedKeyThatDoesNotFitWholeIsDropped) {
  line.InLocalMode();
  call.host.keys.assign(999, "a");
  call.host.keys.push_back(std::string("\0H", 2));
  call.host.keys.push_back("b");
  call.host.keys.push_back("\r");
  EXPECT_EQ(ReadLine(), std::string(999, 'a') + "b");
}

TEST_F(ReadLineTest, CarrierLossWhileWaitingEndsTheWait) {
  call.kit.chunks = {"ab"};
  EXPECT_THROW(ReadLine(), CarrierLostSignal);
  EXPECT_EQ(call.Sent(), "ab");
}

TEST_F(ReadLineTest, EndOfTheLocalKeyboardInLocalModeEndsTheWait) {
  line.InLocalMode();
  call.host.keys = {"a"};
  EXPECT_THROW(ReadLine(), LocalInputEnded);
}

}  // namespace
}  // namespace vellorim::testing
