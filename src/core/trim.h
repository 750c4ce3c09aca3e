// Blanks taken off the ends of a piece of text. The door's files pad their fields with
// spaces only; the tool's calendar files also use tabs and a CR before the line end.
#pragma once

#include <string_view>

namespace vellorim {

inline constexpr std::string_view kSpace = " ";

std::string_view WithoutLeadingBlanks(std::string_view text, std::string_view blanks = kSpace);
std::string_view WithoutTrailingBlanks(std::string_view text, std::string_view blanks = kSpace);
std::string_view WithoutBlanksAround(std::string_view text, std::string_view blanks = kSpace);

}  // namespace vellorim
