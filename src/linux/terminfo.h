// The terminal description of the operator's terminal, from the terminfo database. Kept
// apart because <term.h> defines macros for every capability name.
#pragma once

#include <string>

namespace vellorim::terminfo {

// Loads the description of $TERM for the terminal on fd; false when there is none.
bool Load(int fd);

// A string capability ("" when the terminal lacks it), a number (-1), a flag.
std::string String(const char* name);
int Number(const char* name);
bool Flag(const char* name);

// A parameterised capability with its parameters filled in ("" when it cannot be).
std::string WithParameters(const std::string& capability, int first, int second = 0);

// Appends a capability as the terminal library sends it (padding included).
void Append(std::string& out, const std::string& capability);

}  // namespace vellorim::terminfo
