// A caller on port 1 whose terminal takes colour, in front of an empty display: the board
// named "Test Board", the category tables as at start-up and ReverseOrder clear. Gives the
// texts the caller receives for a heading, an entry line and an empty line.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/records.h"
#include "terminal/caller_line.h"

namespace vellorim::testing {

inline const std::string kCrLf = "\r\n";

inline std::string Heading(std::string_view text) { return kYellow + std::string(text) + kCrLf; }
inline std::string Shown(std::string_view text) { return kCyan + std::string(text) + kCrLf; }
inline std::string Blanks(size_t count) { return std::string(count, ' '); }
// The end of every display that runs to its end: the line holding one blank, an empty line.
inline const std::string kClosing = Shown(" ") + kCrLf;

struct DisplayLine : CallerLine {
  DisplayLine() {
    WithColor();
    Config.BbsName = "Test Board";
  }
};

// Stores entries in a table from slot 0 on, as a search leaves them.
inline void Fill(CategoryTable& table, std::initializer_list<std::string> entries) {
  table.Count = 0;
  for (const std::string& entry : entries) table.Slots.at(table.Count++) = entry;
}

}  // namespace vellorim::testing
