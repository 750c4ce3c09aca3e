// The caller's choice of the date to show.
#pragma once

#include <optional>
#include <string_view>

#include "core/charset.h"

namespace vellorim {

// What the caller sees behind a rejected entry.
inline constexpr char kDateRejection[] = " << NOT A VALID DATE!";

struct MonthAndDay {
  int month = 0;
  int day = 0;
};

// Asks for a date as MM/DD until the caller gives a valid one (left in Date through
// DescribeDate) or an empty line (QuitRequested). Invalid entries never leave it.
void PromptForDate();

// The month and day of a typed entry, or none when it is not a valid date of the system
// year. The tests run in a fixed order; the first that fails decides. Its length counts the
// characters typed, each UTF-8 character of a UTF-8 caller one.
std::optional<MonthAndDay> JudgeDateEntry(std::string_view entry, Charset keys_charset);

}  // namespace vellorim
