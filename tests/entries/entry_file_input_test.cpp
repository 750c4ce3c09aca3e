// What the search makes of unusual bytes, line ends and names in the entry files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "control/exits.h"
#include "core/diversions.h"
#include "core/records.h"
#include "entries/entry_search.h"
#include "entries/search_entries.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

using Texts = std::vector<std::string>;
using namespace std::string_literals;

// The file is a std::string and not a C string because some cases hold zero bytes, which the "s"
// literals keep. Only the Births table is compared, so the lines that should be found all begin
// with B.
struct BytesCase {
  const char* name;
  std::string local_file;
  Texts births;
};

class LocalFileBytes : public ::testing::TestWithParam<BytesCase> {};

// The bytes are written just as the case gives them, and the search is for 4 July of the default
// year 2024. The order of the stored texts counts as well.
TEST_P(LocalFileBytes, GiveTheseEntries) {
  EntrySearch search;
  search.call.WriteFile("MIRAL.LCL", GetParam().local_file);
  search.On(7, 4);
  EXPECT_EQ(Listed(Entries.Births), GetParam().births);
}

// A million characters is far past the 65,536 bytes that are kept of a line.
const std::string kLongText(1'000'000, 'x');

const BytesCase kBytesCases[] = {
    {"NulAndBinaryBytesKept", "B07041900 A\0B\xE9\x1b[2J\x07\r\n"s, {"B07041900 A\0B\xE9\x1b[2J\x07"s}},
    {"NulInDateKey", "B07\0041900 Never\r\nB07041900 Next\r\n"s, {"B07041900 Next"}},
    {"NulDayFlag", "B07041900\0Never\r\nB07041900 Next\r\n"s, {"B07041900 Next"}},
    {"MegabyteLineReadToItsFirst64KiB",
     "B07041900 " + kLongText + "\r\nB07041900 After\r\n",
     {("B07041900 " + kLongText).substr(0, 64 * 1024), "B07041900 After"}},
    {"LineOfExactly64KiBKept",
     "B07041900 " + kLongText.substr(0, 64 * 1024 - 10) + "\r\nB07041900 After\r\n",
     {"B07041900 " + kLongText.substr(0, 64 * 1024 - 10), "B07041900 After"}},
    {"RestOfAnOverlongLineIsNoLine",
     "B07041900 " + kLongText.substr(0, 64 * 1024 - 10) + "B07041900 Rest\r\n",
     {"B07041900 " + kLongText.substr(0, 64 * 1024 - 10)}},
    {"ByteOrderMarkSkipped",
     "\xEF\xBB\xBF"
     "B07041900 First\r\nB07041900 Second\r\n",
     {"B07041900 First", "B07041900 Second"}},
    {"ByteOrderMarkOnlyAtTheStart",
     "B07041900 First\r\n\xEF\xBB\xBF"
     "B07041900 Second\r\n",
     {"B07041900 First"}},
    {"MegabyteLineOfAnotherDay", "B07051900 " + kLongText + "\r\nB07041900 After\r\n", {"B07041900 After"}},
    {"NoFinalLineEnd", "B07041900 First\r\nB07041900 Last", {"B07041900 First", "B07041900 Last"}},
    {"LoneCarriageReturnsAndLineFeeds",
     "B07041900 A\rB07041900 B\nB07041900 C\r\n\nB07041900 D",
     {"B07041900 A", "B07041900 B", "B07041900 C", "B07041900 D"}},
    {"CtrlZEndsTheFile",
     "B07041900 A\r\n\x1a"
     "B07041900 B\r\n",
     {"B07041900 A"}},
    {"CtrlZInsideALine", "B07041900 A\x1a rest\r\nB07041900 B\r\n", {"B07041900 A"}},
    {"EmptyFile", "", {}},
    {"OnlyLineEnds", "\r\n\r\n\n\r", {}},
};

INSTANTIATE_TEST_SUITE_P(Bytes, LocalFileBytes, ::testing::ValuesIn(kBytesCases),
                         [](const ::testing::TestParamInfo<BytesCase>& info) { return info.param.name; });

// A birthday line is chosen by its first five bytes, B0704, and then stored whole, zero bytes and
// high bytes included. The first line and the unended last one do not begin that way and are
// passed over.
TEST(EntryFileInput, BinaryBirthdayFileGivesOnlyItsMatchingLines) {
  EntrySearch search;
  search.call.WriteFile("MIRAL.BIR", "\xff\xfe\0\0\r\nB0704\0\0\0\0\0Z\r\nB0704     \xC4nna\r\n\x80\x81"s);
  search.On(7, 4);
  EXPECT_EQ(Listed(Entries.UserBirthdays), (Texts{"B0704\0\0\0\0\0Z"s, "B0704     \xC4nna"}));
}

class DirectoryNamedLike : public ::testing::TestWithParam<const char*> {};

// A directory where an entry file should be ends the call through the failure handler.
TEST_P(DirectoryNamedLike, AnEntryFileEndsTheCallWithCode75) {
  EntrySearch search;
  search.call.MakeDirectory(GetParam());
  Date.Year = 2024;
  DescribeDate(7, 4);
  // Zero stands for "nothing was thrown", so a search that accepts the directory fails the check
  // below.
  int code = 0;
  try {
    // Only the search is inside the try block; the date is set before it, so a failure caught here
    // comes from reading the files.
    SearchEntries();
  } catch (const DoorFailure& failure) {
    code = failure.Code();
  }
  // This must stop the test on a wrong code, since the handler below is meant to get the code of a
  // real failure.
  ASSERT_EQ(code, 75);
  // The handler leaves by throwing CallEnded, so its message is looked for on the screen
  // afterwards.
  EXPECT_THROW(HandleRuntimeFailure(code), CallEnded);
  EXPECT_NE(search.call.ScreenText().find("Error type: 75  has occurred.\n"), std::string::npos)
      << search.call.ScreenText();
}

INSTANTIATE_TEST_SUITE_P(Names, DirectoryNamedLike, ::testing::Values("miral.bir", "Miral.Lcl", "MIRAL.JUL"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Cuts the six characters "miral." because a test name may not hold a
                           // dot, which leaves bir, Lcl and JUL.
                           return std::string(info.param).substr(6);
                         });

}  // namespace
}  // namespace vellorim::testing
