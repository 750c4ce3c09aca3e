// The record that import keeps in the data directory, beside its lock file, of the lines each
// source's import put into the month files there, so that remove takes back those lines and
// none that was there before. The door never reads it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "file_system.h"

namespace vellorim::tool {

// The record's file name in the data directory.
inline constexpr char kImportRecordName[] = ".vellorim-data.imports";

// For each source, the lines of each month that its import added, or found there already
// added by another source's import (so that taking back one of the two leaves the line to the
// other). A line the operator wrote is in no source's record.
class ImportRecord {
 public:
  using MonthLines = std::map<int, std::set<std::string>>;

  // Reads the record of the directory; a directory without one has an empty record. Only
  // while holding the directory's lock. ToolError when the record cannot be read or written
  // (the rules of FileReplacement), or holds a line the tool does not write.
  explicit ImportRecord(const std::string& directory);

  // The name a source has in the record: its path, made absolute.
  static std::string KeyOf(const std::string& source_path);

  const std::string& Path() const { return path_; }
  std::vector<std::string> Sources() const;
  bool Has(const std::string& source) const { return sources_.contains(source); }
  // The source's lines; ToolError when the record does not hold the source.
  const MonthLines& LinesOf(const std::string& source) const;
  // Whether a source other than those given holds the month's line.
  bool HeldOutside(const std::set<std::string>& sources, int month, const std::string& line) const;

  void Add(const std::string& source, int month, const std::string& line);
  void Forget(const std::string& source);
  // Puts the record in place when it has changed since it was read, replaced whole; a record
  // left holding nothing goes.
  void Save();

 private:
  void Parse(const std::string& bytes);
  std::string Serialized() const;

  std::string directory_;
  std::string path_;
  FileReplacement file_;
  std::map<std::string, MonthLines> sources_;
  bool changed_ = false;
};

}  // namespace vellorim::tool
