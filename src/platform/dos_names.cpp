#include "platform/dos_names.h"

#include <algorithm>

#include "core/ascii.h"
#include "core/path.h"
#include "platform/host.h"

namespace vellorim {
namespace {

SharedListings* shared_listings = nullptr;

std::vector<std::string> ListingOf(const std::string& directory) {
  return shared_listings ? shared_listings->Of(directory) : TheHost().ListDirectory(directory);
}

// One part of an 8.3 name: '?' takes any one character or none at the end of the part,
// '*' takes the rest of the part.
bool MatchesPart(std::string_view name, std::string_view pattern) {
  size_t i = 0;
  for (char p : pattern) {
    // Whatever follows the '*' in this part is ignored: "A*B" matches "AXC".
    if (p == '*') return true;
    if (p == '?') {
      if (i < name.size()) ++i;
      continue;
    }
    if (i >= name.size() || UpperAscii(name[i]) != UpperAscii(p)) return false;
    ++i;
  }
  return i == name.size();
}

std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  // The last dot splits, so "A.B.C" has the extension "C". A name whose only dot comes first, such
  // as ".profile", is all base.
  if (dot == std::string_view::npos || dot == 0) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

std::optional<std::string> FindInDirectory(const std::string& directory, std::string_view name) {
  std::vector<std::string> names = ListingOf(directory);
  if (std::find(names.begin(), names.end(), name) != names.end()) {
    return JoinPath(directory, std::string(name));
  }
  std::optional<std::string> best;
  for (const std::string& candidate : names) {
    // Keeping the smallest makes the choice independent of listing order: for "DOOR.SYS",
    // "Door.sys" wins over "door.sys".
    if (SameDosName(candidate, name) && (!best || candidate < *best)) best = candidate;
  }
  if (!best) return std::nullopt;
  return JoinPath(directory, *best);
}

std::string DriveRoot(char letter) {
  std::string variable = "VELLORIM_DRIVE_";
  variable.push_back(UpperAscii(letter));
  std::optional<std::string> root = TheHost().GetEnv(variable);
  return (root && !root->empty()) ? *root : "/";
}

}  // namespace

bool SameDosName(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  auto [name_base, name_ext] = SplitExtension(name);
  auto [pattern_base, pattern_ext] = SplitExtension(pattern);
  if (pattern.find_first_of("*?") == std::string_view::npos) return SameDosName(name, pattern);
  // A missing extension counts as empty, so "*.*" matches "README", while "*" matches no name that
  // has an extension.
  return MatchesPart(name_base, pattern_base) && MatchesPart(name_ext, pattern_ext);
}

std::optional<NativeLocation> LocateDosPath(std::string_view dos_path) {
  size_t slash = dos_path.rfind('/');
  if (slash != std::string_view::npos) {
    // For "/DOOR.SYS" the part before the slash is empty, which would mean the current directory,
    // so the root is named outright.
    std::string directory(slash == 0 ? "/" : dos_path.substr(0, slash));
    return NativeLocation{directory, std::string(dos_path.substr(slash + 1))};
  }
  std::string directory;
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    // "C:DATA" starts at the drive's root just as "C:\DATA" does; no current directory is kept for
    // each drive.
    directory = DriveRoot(dos_path[0]);
    dos_path.remove_prefix(2);
  } else if (!dos_path.empty() && dos_path.front() == '\\') {
    directory = DriveRoot('C');
  }
  std::vector<std::string_view> components;
  size_t start = 0;
  // The <= lets a trailing backslash yield an empty last component, and an empty path yield one,
  // so components.back() below is always valid.
  while (start <= dos_path.size()) {
    size_t end = std::min(dos_path.find('\\', start), dos_path.size());
    components.push_back(dos_path.substr(start, end - start));
    start = end + 1;
  }
  for (size_t i = 0; i + 1 < components.size(); ++i) {
    std::string_view component = components[i];
    // "\SRV\DOOR.SYS" splits into "", "SRV" and "DOOR.SYS"; the empty first part is passed over
    // here.
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      directory = JoinPath(directory.empty() ? "." : directory, "..");
      continue;
    }
    std::optional<std::string> next = FindInDirectory(directory, component);
    if (!next) return std::nullopt;
    directory = *next;
  }
  return NativeLocation{directory, std::string(components.back())};
}

std::optional<std::string> FindDosFile(std::string_view dos_path) {
  std::optional<NativeLocation> location = LocateDosPath(dos_path);
  if (!location || location->last_component.empty()) return std::nullopt;
  return FindInDirectory(location->directory, location->last_component);
}

// Instances nest: the newest serves all lookups with its own listings, and its destructor hands
// back to the one before. They must therefore end in reverse order of creation.
SharedListings::SharedListings() : outer_(shared_listings) { shared_listings = this; }

SharedListings::~SharedListings() { shared_listings = outer_; }

const std::vector<std::string>& SharedListings::Of(const std::string& directory) {
  auto found = listings_.find(directory);
  // Map entries do not move when others are added, so the returned reference holds as long as this
  // object. The key is the path as spelled: "DATA" and "./DATA" are listed separately.
  if (found == listings_.end()) found = listings_.emplace(directory, TheHost().ListDirectory(directory)).first;
  return found->second;
}

std::vector<std::string> MatchingNames(const std::string& directory, std::string_view pattern) {
  std::vector<std::string> matches;
  for (std::string& name : ListingOf(directory)) {
    // ListingOf returns a copy, so moving names out of it leaves a shared listing whole.
    if (MatchesDosPattern(name, pattern)) matches.push_back(std::move(name));
  }
  std::sort(matches.begin(), matches.end());
  return matches;
}

}  // namespace vellorim
