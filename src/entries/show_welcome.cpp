#include "entries/show_welcome.h"

#include <string>

#include "core/records.h"
#include "terminal/output.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

// Leads into the serial kit's identification on the line below.
const std::string kVersionAndCredits = std::string(" ") + kProgramVersion + ", by the Vellorim developers, featuring";

}  // namespace

void ShowWelcome() {
  ClearScreen();
  SetColor(TextColor::White);
  SendLine(std::string(" Welcome, ") + Caller.FirstName + ", to " + kProgramTitle);
  SendNewLine();
  SetColor(TextColor::LightCyan);
  SendLine(kVersionAndCredits);
  std::string ident = SerialIdentText();
  SetColor(TextColor::LightCyan);
  // The text is cut at its first NUL; without one, find gives npos and substr keeps it all.
  SendLine(" " + ident.substr(0, ident.find('\0')));
  SendNewLine();
}

}  // namespace vellorim
