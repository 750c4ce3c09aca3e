// A calendar file as import reads it, and the text of each item as an entry line gets it:
// every date a real day of its month, every text clean UTF-8 of single blanks with no
// control character, every year taken out of the text a year.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "calendar/calendar.h"
#include "calendar_source.h"
#include "core/utf8.h"
#include "entry_text.h"
#include "fuzz/fuzz_door.h"
#include "tool_error.h"

namespace {

void RequireCleanText(const std::string& text) {
  if (!vellorim::IsValidUtf8(text) || text.starts_with(' ') || text.ends_with(' ')) std::abort();
  if (text.find("  ") != std::string::npos) std::abort();
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vellorim::fuzzing::FreshCall();
  static int fd = memfd_create("calendar", MFD_CLOEXEC);
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
  vellorim::tool::CalendarFile file;
  try {
    file = vellorim::tool::ReadCalendarFile("/proc/self/fd/" + std::to_string(fd));
  } catch (const vellorim::tool::ToolError&) {
    std::abort();  // a regular file well within the bound is always read
  }
  for (const vellorim::tool::CalendarItem& item : file.items) {
    if (const auto* day = std::get_if<vellorim::tool::DayOfMonth>(&item.date)) {
      if (day->month < 1 || day->month > 12 || day->day < 1 || day->day > vellorim::DaysInMonth(day->month))
        std::abort();
    }
    std::string clean = vellorim::tool::CleanText(item.text);
    RequireCleanText(clean);
    vellorim::tool::TextAndYear parts = vellorim::tool::SplitYear(clean);
    if (parts.year < 0 || parts.year > 9999 || parts.text.size() > clean.size()) std::abort();
    if (parts.year != 0) RequireCleanText(parts.text);
  }
  return 0;
}
