#include "expected.h"

#include <ctime>
#include <fstream>

namespace vellorim::bench {
namespace {

constexpr std::string_view kLetters = "BDHIRS";
constexpr size_t kSlots = 76;
constexpr size_t kShortestShown = 15;

bool AllDigits(std::string_view text) { return text.find_first_not_of("0123456789") == std::string_view::npos; }

// The value of a field of four digits; anything else reads as no range here, which is all
// the bench's files hold.
int FieldValue(std::string_view field) { return AllDigits(field) ? std::stoi(std::string(field)) : 0; }

bool Applies(std::string_view line, const std::string& key, int weekday_digit) {
  if (line.size() < 10 || line.substr(1, 2) != std::string_view(key).substr(0, 2)) return false;
  bool date = line.substr(1, 4) == key;
  if (line[0] == 'R' && !date) {
    int number = std::stoi(key);
    int range_end = FieldValue(line.substr(5, 4));
    date = line.substr(3, 2) == "00" ||
           (range_end >= 1 && range_end <= 1231 && FieldValue(line.substr(1, 4)) <= number && range_end >= number);
  }
  char flag = line[9];
  return date && (flag == ' ' || flag == 'C' || flag == '0' + weekday_digit);
}

struct Table {
  std::vector<std::string> slots = std::vector<std::string>(kSlots);
  size_t count = 0;
};

std::string Normalised(std::string_view text) {
  std::string out;
  bool blank = true;  // no blank at the start
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\x1b') {  // a colour sequence: ESC [ ... m
      size_t end = text.find('m', i);
      if (end == std::string_view::npos) break;
      i = end;
      continue;
    }
    // The line carries letters beyond ASCII in the caller's character set, the file in its own.
    if (static_cast<unsigned char>(c) >= 0x80) continue;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!blank) out += ' ';
      blank = true;
      continue;
    }
    out += c;
    blank = false;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Whether the display holds the texts one after the other.
template <typename Texts>
bool HoldsInTurn(const std::string& display, const Texts& texts) {
  size_t at = 0;
  for (const std::string& text : texts) {
    at = display.find(Normalised(text), at);
    if (at == std::string::npos) return false;
  }
  return true;
}

}  // namespace

ExpectedEntries EntriesFor(const std::string& month_file, int month, int day, int weekday_digit) {
  char key[8];
  std::snprintf(key, sizeof key, "%02d%02d", month, day);
  std::vector<Table> tables(kLetters.size());
  int last = -1;
  std::ifstream in(month_file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (Table& table : tables) table.count = std::min(table.count, kSlots - 1);
    if (!Applies(line, key, weekday_digit)) continue;
    if (line[9] == 'C' && last >= 0) {
      Table& table = tables[last];
      if (table.count == 0) table.count = 1;
      table.slots[table.count - 1] += " " + line.substr(10);
      continue;
    }
    size_t letter = kLetters.find(line[0]);
    if (letter == std::string_view::npos) continue;
    Table& table = tables[letter];
    table.slots[table.count++] = line;
    last = static_cast<int>(letter);
  }
  ExpectedEntries entries;
  for (const Table& table : tables) {
    std::vector<std::string> texts;
    // The display passes over a slot shorter than 15 characters.
    for (size_t slot = 0; slot < kSlots && !table.slots[slot].empty(); ++slot) {
      if (table.slots[slot].size() >= kShortestShown) texts.push_back(table.slots[slot].substr(10));
    }
    entries.push_back(texts);
  }
  return entries;
}

int WeekdayDigitThisYear(int month, int day) {
  std::time_t now = std::time(nullptr);
  std::tm date = *std::localtime(&now);
  date.tm_mon = month - 1;
  date.tm_mday = day;
  date.tm_hour = 12;
  std::mktime(&date);
  return date.tm_wday + 1;
}

bool HoldsEntries(std::string_view received, const ExpectedEntries& entries) {
  std::string display = Normalised(received);
  for (const std::vector<std::string>& texts : entries) {
    // The display lists the entries in stored order or, when it finds the events' years
    // rising, in reverse.
    if (!HoldsInTurn(display, texts) && !HoldsInTurn(display, std::vector(texts.rbegin(), texts.rend()))) return false;
  }
  return true;
}

}  // namespace vellorim::bench
