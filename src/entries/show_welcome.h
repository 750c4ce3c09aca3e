// The welcome banner at the start of a call.
#pragma once

namespace vellorim {

void ShowWelcome();

}  // namespace vellorim
