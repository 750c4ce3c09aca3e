#include "core/trim.h"

namespace vellorim {

std::string_view WithoutLeadingBlanks(std::string_view text, std::string_view blanks) {
  size_t first = text.find_first_not_of(blanks);
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view WithoutTrailingBlanks(std::string_view text, std::string_view blanks) {
  size_t last = text.find_last_not_of(blanks);
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view WithoutBlanksAround(std::string_view text, std::string_view blanks) {
  return WithoutTrailingBlanks(WithoutLeadingBlanks(text, blanks), blanks);
}

}  // namespace vellorim
