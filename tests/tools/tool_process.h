// Runs build/vellorim-data as the operator does: in a directory, with arguments, to its end,
// keeping what it printed and its exit status.
#pragma once

#include <sys/resource.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/door_process.h"

namespace vellorim::tools_test {

std::string ToolBinary();

using Environment = std::vector<std::pair<std::string, std::string>>;

struct ToolResult {
  int status = -1;  // the exit status; -1 when a signal ended the process
  std::string out;
  std::string err;
};

// file_size_limit in bytes: writing past it ends the process (SIGXFSZ). as_user: the user
// and group id it runs as (the test must be root to give one), on a copy of the tool in a
// directory that user can reach.
ToolResult RunTool(const std::vector<std::string>& arguments, const std::string& directory, const Environment& env = {},
                   std::optional<rlim_t> file_size_limit = std::nullopt, std::optional<uid_t> as_user = std::nullopt);

// Starts the tool without waiting for it, its output thrown away; gives its process id.
pid_t StartTool(const std::vector<std::string>& arguments, const std::string& directory);

// A temporary directory and its files.
using TemporaryDirectory = e2e::DoorDirectory;
// The bytes of a file.
std::string ReadFile(const std::string& path);

// The lines joined, each ended with CR LF.
std::string CrLf(const std::vector<std::string>& lines);

}  // namespace vellorim::tools_test
