#include "import_record.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "core/path.h"
#include "data_directory.h"
#include "tool_error.h"

namespace vellorim::tool {
namespace {

constexpr unsigned kRecordMode = 0644;
constexpr char kHeading[] =
    "# vellorim-data: the lines each import added to the month files here, for remove to take back; "
    "not read by the door\n";

// A field holds no tab or line end of its own: a source's path may.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case '\t': escaped += "\\t"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// The text of an escaped field; none when it holds an escape the tool does not write.
std::optional<std::string> Unescaped(std::string_view field) {
  std::string text;
  for (size_t at = 0; at < field.size(); ++at) {
    if (field[at] != '\\') {
      text += field[at];
      continue;
    }
    if (++at == field.size()) return std::nullopt;
    switch (field[at]) {
      case '\\': text += '\\'; break;
      case 't': text += '\t'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      default: return std::nullopt;
    }
  }
  return text;
}

// The month of a month file's name in the record; 0 for any other name.
int MonthNamed(std::string_view name) {
  for (int month = 1; month <= 12; ++month) {
    if (name == MonthFileBaseName(month)) return month;
  }
  return 0;
}

std::string WholeFile(const std::string& path) {
  std::unique_ptr<InputFile> file = OpenSource(path);
  std::string bytes;
  char block[64 * 1024];
  while (size_t count = file->Read(block, sizeof block)) bytes.append(block, count);
  return bytes;
}

}  // namespace

ImportRecord::ImportRecord(const std::string& directory)
    : directory_(directory), path_(JoinPath(directory, kImportRecordName)), file_(path_) {
  if (file_.Exists()) Parse(WholeFile(file_.Target()));
}

std::string ImportRecord::KeyOf(const std::string& source_path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(source_path, error);
  return error ? source_path : absolute.lexically_normal().string();
}

std::vector<std::string> ImportRecord::Sources() const {
  std::vector<std::string> sources;
  for (const auto& [source, lines] : sources_) sources.push_back(source);
  return sources;
}

const ImportRecord::MonthLines& ImportRecord::LinesOf(const std::string& source) const {
  auto found = sources_.find(source);
  if (found == sources_.end()) throw ToolError(path_ + " holds no import of " + source);
  return found->second;
}

bool ImportRecord::HeldOutside(const std::set<std::string>& sources, int month, const std::string& line) const {
  for (const auto& [source, months] : sources_) {
    if (sources.contains(source)) continue;
    if (auto lines = months.find(month); lines != months.end() && lines->second.contains(line)) return true;
  }
  return false;
}

void ImportRecord::Add(const std::string& source, int month, const std::string& line) {
  changed_ |= sources_[source][month].insert(line).second;
}

void ImportRecord::Forget(const std::string& source) { changed_ |= sources_.erase(source) > 0; }

void ImportRecord::Save() {
  if (!changed_) return;
  changed_ = false;
  if (!sources_.empty()) {
    file_.Begin(NewFileAttributes(directory_, kRecordMode));
    file_.Write(Serialized());
    file_.Commit();
  } else if (file_.Exists() && unlink(file_.Target().c_str()) != 0) {
    throw ToolError("cannot remove " + file_.Target() + ": " + SystemMessage(errno));
  }
}

void ImportRecord::Parse(const std::string& bytes) {
  size_t number = 0;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = std::min(bytes.find('\n', at), bytes.size());
    std::string_view line(bytes.data() + at, end - at);
    at = end + 1;
    ++number;
    if (line.empty() || line.front() == '#') continue;
    size_t first = line.find('\t'), second = line.find('\t', first + 1);
    std::optional<std::string> source, entry;
    int month = 0;
    if (second != std::string_view::npos && line.find('\t', second + 1) == std::string_view::npos) {
      source = Unescaped(line.substr(0, first));
      month = MonthNamed(line.substr(first + 1, second - first - 1));
      entry = Unescaped(line.substr(second + 1));
    }
    if (!source || source->empty() || month == 0 || !entry || entry->empty()) {
      throw ToolError(path_ + ":" + std::to_string(number) +
                      ": not a line that vellorim-data writes (put back the file as it wrote it, or move it away, "
                      "and with it the record of every import in this directory)");
    }
    sources_[*source][month].insert(*entry);
  }
}

std::string ImportRecord::Serialized() const {
  std::string bytes = kHeading;
  for (const auto& [source, months] : sources_) {
    for (const auto& [month, lines] : months) {
      for (const std::string& line : lines) {
        bytes.append(Escaped(source)).append("\t").append(MonthFileBaseName(month)).append("\t").append(Escaped(line));
        bytes += '\n';
      }
    }
  }
  return bytes;
}

}  // namespace vellorim::tool
