/*
 * Counts the directory entries a DOS name matches, giving 0 when its directory is not found or its
 * last component is empty.
 */
#include "platform/count_matching_files.h"

#include <algorithm>
#include <limits>

#include "platform/dos_names.h"

namespace vellorim {

int16_t CountMatchingFiles(std::string_view dos_name) {
  std::optional<NativeLocation> location = LocateDosPath(dos_name);
  if (!location || location->last_component.empty()) return 0;
  size_t count = MatchingNames(location->directory, location->last_component).size();
  // 40000 matches are reported as 32767 instead of wrapping to a negative number.
  return static_cast<int16_t>(std::min<size_t>(count, std::numeric_limits<int16_t>::max()));
}

}  // namespace vellorim
