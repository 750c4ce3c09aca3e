#include "tools/tool_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vellorim::tools_test {
namespace {

std::string ReadAll(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

}  // namespace

// Built beside the test binary, like the door.
std::string ToolBinary() {
  const char* build = std::getenv("VELLORIM_BUILD_DIR");
  std::filesystem::path directory = build ? std::filesystem::path(build)
                                          : std::filesystem::read_symlink("/proc/self/exe").parent_path();
  return (std::filesystem::absolute(directory) / "vellorim-data").string();
}

ToolResult RunTool(const std::vector<std::string>& arguments, const std::string& directory, const Environment& env,
                   std::optional<rlim_t> file_size_limit) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::vector<std::string> argv = {ToolBinary()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fileno(out), STDOUT_FILENO);
    dup2(fileno(err), STDERR_FILENO);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    if (file_size_limit) {
      rlimit limit{*file_size_limit, *file_size_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (chdir(directory.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return ToolResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
}

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vellorim-tool-XXXXXX").string();
  path = mkdtemp(pattern.data());
}

TemporaryDirectory::~TemporaryDirectory() { std::filesystem::remove_all(path); }

void TemporaryDirectory::Write(const std::string& name, std::string_view bytes) const {
  std::filesystem::path full = std::filesystem::path(path) / name;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary) << bytes;
}

std::string TemporaryDirectory::Read(const std::string& name) const {
  std::ifstream in(std::filesystem::path(path) / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace vellorim::tools_test
