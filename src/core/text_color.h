// The seven text colours: their colour on the local screen and their ANSI sequence.
#pragma once

#include <string>

#include "core/records.h"

namespace vellorim {

// The local screen colour of a TextColor, on black.
int LocalColorNumber(TextColor color);
// The sequence sent to a caller whose terminal takes colour.
std::string AnsiSequence(TextColor color);

}  // namespace vellorim
