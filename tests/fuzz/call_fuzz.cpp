// A whole call in-process with any bytes from the caller: a remote caller in colour with
// paging, on a door directory with entries for every kind of line. The bytes arrive in
// chunks, each ending after a CR, as a caller types a line and waits for the answer; the
// caller hangs up once all are read. An odd first byte makes the line telnet, so the door
// asks the terminal for its character set first. Every call must end with exit code 0.
#include <cstdlib>

#include "fuzz/fuzz_door.h"

namespace {

void WriteDoorDirectory(vellorim::testing::CallHarness& call) {
  using vellorim::testing::CrLfLines;
  call.WriteFile("MIRALCON.CFG", CrLfLines({"BBSNAME=Fuzz Board", "CTSCHECK=YES"}));
  call.WriteFile(
      "DOOR.SYS",
      vellorim::testing::DropFileLines(
          {{1, "COM1:"}, {2, "3"}, {3, "8"}, {10, "Anna Smith"}, {15, "10"}, {19, "60"}, {20, "GR"}, {21, "5"}}, 52));
  call.WriteFile("MIRAL.BIR", CrLfLines({"B0704     Bob Jones", "B0101     Carol"}));
  call.WriteFile("MIRAL.LCL", CrLfLines({"S07041776 Local independence", "R0700     Every day in July",
                                         "R07010710 A range in July", "H0704    5 Only on a Thursday"}));
  call.WriteFile("MIRAL.JUL", CrLfLines({"B07041804 Nathaniel Hawthorne, author of a long line of text that "
                                         "wraps across the caller's screen more than once, wraps again",
                                         "B0704    C and goes on in a continuation line", "D07041826 John Adams",
                                         "I07040000 A feast", "S07041054 A supernova", "S07041863 Gettysburg",
                                         "B07041906 Kurt G\xC3\xB6"
                                         "del, whose name and \xE4\xB8\xAD\xE6\x96\x87 take "
                                         "more bytes than cells on a line that the door breaks",
                                         "D07041910 Bj\x94rn in code page 437"}));
  call.WriteFile("MIRAL.JAN", CrLfLines({"H01010000 New Year's Day"}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vellorim::testing::CallHarness& call = vellorim::fuzzing::FreshCall();
  static bool written = false;
  if (!written) WriteDoorDirectory(call);
  written = true;
  call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
  // A terminal that stays silent: the probe reads the caller's bytes ahead, for the prompts to come.
  if (size > 0 && (data[0] & 1) != 0) call.kit.cursor_report.reset();
  std::string_view bytes = vellorim::fuzzing::BytesOf(data, size);
  while (!bytes.empty()) {
    size_t end = bytes.find('\r');
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    call.kit.chunks.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end);
  }
  if (call.Run() != 0) std::abort();
  if (call.ScreenText().find(" Returning to main menu.") == std::string::npos) std::abort();
  return 0;
}
