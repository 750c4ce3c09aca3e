#include "entries/run_display.h"

#include "calendar/calendar.h"
#include "core/records.h"
#include "entries/search_entries.h"
#include "entries/show_categories.h"
#include "terminal/output.h"

namespace vellorim {

void RunDisplay() {
  SetColor(TextColor::Yellow);
  SendLine(" Searching files ... one moment ... ");
  SendNewLine();
  FlushOutput();  // the caller reads the line while the files are searched
  SearchEntries();
  // Every display pages afresh, whatever the caller chose at a prompt of the one before.
  Terminal.LineCount = 0;
  Terminal.Nonstop = false;
  Terminal.StopListing = false;
  ClearScreen();
  SendNewLine();
  SetColor(TextColor::Yellow);
  SendLine(" Displaying entries for " + Date.DateText + ".");
  SendNewLine();
  ShowCategories();
  Terminal.LineCount = 0;
}

}  // namespace vellorim
