#include <cstdint>
#include <optional>
#include <string>

#include "core/read_number.h"
#include "entries/display.h"
#include "entries/entry_columns.h"
#include "entries/entry_tables.h"

namespace vellorim {
namespace {

// The year in columns 6 to 9 of an Events slot, when it is above zero.
std::optional<int32_t> PositiveYear(const std::string& entry) {
  int32_t year = RoundedToNearest(ReadNumber(FieldOf(entry, kYearField)));
  if (year > 0) return year;
  return std::nullopt;
}

}  // namespace

void DecideOrder() {
  const CategoryTable& events = Entries.Events;
  if (events.Count < 2) return;
  std::optional<int32_t> last_year;
  // Starts at Count, not Count - 1, because a full table keeps its last found entry there. Slots
  // without a positive year are passed over: 1969, none, 1989 gives 1989 here and 1969 below, so
  // the order is reversed.
  for (int slot = events.Count; slot >= 0 && !last_year; --slot) last_year = PositiveYear(events.Slots.at(slot));
  std::optional<int32_t> first_year;
  for (int slot = 0; slot <= events.Count && !first_year; ++slot) first_year = PositiveYear(events.Slots.at(slot));
  if (first_year && last_year && *first_year < *last_year) ReverseOrder = true;
}

}  // namespace vellorim
