/*
 * Defines the Caller record; the three functions here leave it unchanged.
 */
#include "caller/caller_info.h"

namespace vellorim {

CallerInfo Caller;

void ReadDropFile(const std::string&) {}
void DeriveCallerProfile() {}
void CheckTimeLimit() {}

}  // namespace vellorim
