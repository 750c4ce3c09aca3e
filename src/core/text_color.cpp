/*
 * Looks up a colour's screen number or ANSI sequence in one table, indexed by the enumerator's
 * value.
 */
#include "core/text_color.h"

namespace vellorim {
namespace {
struct ColorEntry {
  int local;
  const char* ansi;
};
// Rows follow TextColor's numeric order from 0, so reordering either one alone changes the
// colours.
constexpr ColorEntry kColors[] = {
    {9, "\x1b[1;34;40m"},  {10, "\x1b[1;32;40m"}, {11, "\x1b[1;36;40m"}, {12, "\x1b[1;31;40m"},
    {13, "\x1b[1;35;40m"}, {14, "\x1b[1;33;40m"}, {15, "\x1b[1;37;40m"},
};
}  // namespace

int LocalColorNumber(TextColor color) { return kColors[static_cast<int>(color)].local; }
std::string AnsiSequence(TextColor color) { return kColors[static_cast<int>(color)].ansi; }

}  // namespace vellorim
