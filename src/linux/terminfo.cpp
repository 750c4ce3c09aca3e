/*
 * Wraps the terminfo library, whose current terminal is global: Load comes first, then strings
 * pass from String, through WithParameters if they take any, to Append.
 */
#include "linux/terminfo.h"

#include <term.h>

namespace vellorim::terminfo {
namespace {

// The tputs callback gets no context argument, so Append passes its string through here for the
// length of the call.
std::string* append_target = nullptr;

int AppendToTarget(int c) {
  append_target->push_back(static_cast<char>(c));
  return c;
}

}  // namespace

bool Load(int fd) {
  int error = 0;
  return setupterm(nullptr, fd, &error) == 0;
}

std::string String(const char* name) {
  char* value = tigetstr(name);
  // The library answers -1 for a name that is no string capability and null for an absent one.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return value;
}

int Number(const char* name) { return tigetnum(name); }

bool Flag(const char* name) { return tigetflag(name) > 0; }

std::string WithParameters(const std::string& capability, int first, int second) {
  if (capability.empty()) return "";
  char* filled = tiparm(capability.c_str(), first, second);
  return filled == nullptr ? "" : filled;
}

void Append(std::string& out, const std::string& capability) {
  if (capability.empty()) return;
  append_target = &out;
  tputs(capability.c_str(), 1, AppendToTarget);
  append_target = nullptr;
}

}  // namespace vellorim::terminfo
