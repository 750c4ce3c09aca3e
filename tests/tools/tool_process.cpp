#include "tools/tool_process.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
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
  // The child wrote through a descriptor sharing this file's offset, which therefore stands at the
  // end of the output.
  std::rewind(file);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// In a child: the tool in place of the process.
[[noreturn]] void ExecTool(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& directory) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  if (chdir(directory.c_str()) != 0) _exit(126);
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

// A copy of the tool that every user can run: the build directory may lie in a checkout that
// other users cannot enter, such as root's home. Made once, removed at the end of the tests.
const std::string& ToolEveryoneReaches() {
  static const TemporaryDirectory copy;
  static const std::string program = [] {
    std::string path = copy.path + "/vellorim-data";
    std::filesystem::copy_file(ToolBinary(), path);
    chmod(copy.path.c_str(), 0755);
    chmod(path.c_str(), 0755);
    return path;
  }();
  return program;
}

}  // namespace

// Built beside the door.
std::string ToolBinary() { return (std::filesystem::path(e2e::DoorBinary()).parent_path() / "vellorim-data").string(); }

ToolResult RunTool(const std::vector<std::string>& arguments, const std::string& directory, const Environment& env,
                   std::optional<rlim_t> file_size_limit, std::optional<uid_t> as_user) {
  const std::string program = as_user ? ToolEveryoneReaches() : ToolBinary();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fileno(out), STDOUT_FILENO);
    dup2(fileno(err), STDERR_FILENO);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    if (file_size_limit) {
      rlimit limit{*file_size_limit, *file_size_limit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (as_user && (setgroups(0, nullptr) != 0 || setgid(*as_user) != 0 || setuid(*as_user) != 0)) _exit(125);
    ExecTool(program, arguments, directory);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return ToolResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
}

pid_t StartTool(const std::vector<std::string>& arguments, const std::string& directory) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    ExecTool(ToolBinary(), arguments, directory);
  }
  return pid;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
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
