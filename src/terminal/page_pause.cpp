#include "terminal/page_pause.h"

#include <optional>
#include <string_view>

#include "core/ascii.h"
#include "core/records.h"
#include "terminal/caller_keys.h"
#include "terminal/get_key.h"
#include "terminal/output.h"

namespace vellorim {
namespace {

constexpr std::string_view kPrompt = " [C]ontinue, [S]top, [N]onstop: ";

}  // namespace

void PagePause() {
  SendPrompt(TextColor::Yellow, kPrompt, std::nullopt);
  std::string key = UpperCasedAscii(GetKey());
  while (IsEscapeKey(key)) key = UpperCasedAscii(GetKey());  // a cursor or function key answers nothing
  EndPrompt();
  bool enter = key == "\r";
  if (!enter) EchoKey(key);
  Terminal.Nonstop = key == "N";
  if (key == "S") Terminal.StopListing = true;
  Terminal.LineCount = 0;
  // Prompt and echo both go (an extended local key echoes two characters), so the display
  // goes on at the start of the prompt's line.
  EraseChars(static_cast<int>(kPrompt.size()) + (enter ? 0 : KeyCells(key, KeysCharset())));
}

}  // namespace vellorim
