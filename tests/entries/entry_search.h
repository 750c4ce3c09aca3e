// Searches on fixture files in a temporary door directory, and what the tables then hold.
#pragma once

#include <string>
#include <vector>

#include "core/records.h"
#include "support/call_harness.h"

namespace vellorim::testing {

// Installs the fakes with the default entry-file names and tables as at start-up.
struct EntrySearch {
  EntrySearch();
  // Searches the files for a date of a year.
  void On(int month, int day, int year = 2024);

  CallHarness call;
};

// Slots 0 to Count - 1 of a table.
std::vector<std::string> Listed(const CategoryTable& table);
// Every stored entry of the seven tables, "Table: text", table by table.
std::vector<std::string> Found();

}  // namespace vellorim::testing
