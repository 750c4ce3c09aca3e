// DOS file names on Linux: a DOS path ("C:\SRV\DATA\MIRAL.JUL", "DOOR.SYS") is matched
// component by component against the directories, ignoring the case of ASCII letters.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellorim {

// ASCII letters only, as DOS compares names.
bool SameDosName(std::string_view a, std::string_view b);

// Whether a name matches a DOS find-first pattern with '*' and '?'.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// A DOS path split into the native directory it names and its last component.
// The drive letter maps to "/" unless VELLORIM_DRIVE_<letter> names another directory;
// a path without a drive or leading backslash is relative to the current directory.
// Empty when a directory on the way does not exist. A Linux path (one with a "/")
// names its directory as it stands; only its last component is matched as a DOS name.
struct NativeLocation {
  std::string directory;
  std::string last_component;
};
std::optional<NativeLocation> LocateDosPath(std::string_view dos_path);

// The native path of the directory entry a DOS path names: the exact-case name when it
// exists, else the first match in byte order. Empty when nothing matches.
std::optional<std::string> FindDosFile(std::string_view dos_path);

// While one lives, each directory is listed once and every lookup sees that listing: the
// three entry files of one search are found in one listing of the data directory.
class SharedListings {
 public:
  SharedListings();
  ~SharedListings();
  SharedListings(const SharedListings&) = delete;
  SharedListings& operator=(const SharedListings&) = delete;

  // The names in a directory (native path), listed at the first look.
  const std::vector<std::string>& Of(const std::string& directory);

 private:
  SharedListings* outer_;
  std::map<std::string, std::vector<std::string>> listings_;
};

// All entries of a directory whose names match a pattern, in byte order.
std::vector<std::string> MatchingNames(const std::string& directory, std::string_view pattern);

}  // namespace vellorim
