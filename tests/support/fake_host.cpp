#include "support/fake_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "linux/files.h"
#include "linux/operator_log_file.h"

namespace vellorim::testing {
namespace {

// An absolute path passes unchanged and so leaves the root; an empty path or "." means the root
// itself.
std::string Rooted(const std::string& root, const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  if (path.empty() || path == ".") return root;
  return root + "/" + path;
}

// A file whose reads go through the host's faults and give at most read_size bytes each.
class FaultedFile : public InputFile {
 public:
  FaultedFile(std::unique_ptr<InputFile> file, Faults& faults, size_t read_size)
      : file_(std::move(file)), faults_(faults), read_size_(read_size) {}
  size_t Read(char* buffer, size_t size) override {
    faults_.Check(SeamOp::ReadFile);
    return file_->Read(buffer, read_size_ > 0 ? std::min(size, read_size_) : size);
  }

 private:
  std::unique_ptr<InputFile> file_;
  // The host's own switches, so the reads of all its files share one call count; the host must
  // outlive the file.
  Faults& faults_;
  size_t read_size_;
};

}  // namespace

std::vector<std::string> FakeHost::ListDirectory(const std::string& directory) {
  faults.Check(SeamOp::ListDirectory);
  ++listings[directory];
  return linux_files::ListDirectory(Rooted(root, directory));
}

std::unique_ptr<InputFile> FakeHost::OpenFile(const std::string& path) {
  faults.Check(SeamOp::OpenFile);
  return std::make_unique<FaultedFile>(linux_files::OpenFile(Rooted(root, path)), faults, read_size);
}

bool FakeHost::IsDirectory(const std::string& path) { return linux_files::IsDirectory(Rooted(root, path)); }

LocalDateTime FakeHost::Now() {
  faults.Check(SeamOp::Now);
  return now;
}

std::optional<std::string> FakeHost::GetEnv(const std::string& name) {
  faults.Check(SeamOp::GetEnv);
  auto it = environment.find(name);
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> FakeHost::ReadKey() {
  faults.Check(SeamOp::ReadKey);
  if (keys.empty()) return std::nullopt;
  std::string key = keys.front();
  keys.pop_front();
  return key;
}

void FakeHost::WaitForInput(int timeout_ms) { Wait(SeamOp::WaitForInput, timeout_ms); }

void FakeHost::WaitForLocalKey(int timeout_ms) { Wait(SeamOp::WaitForLocalKey, timeout_ms); }

void FakeHost::Wait(SeamOp op, int timeout_ms) {
  // Flushing comes before the fault check, so output is flushed even when this wait throws.
  if (line != nullptr) line->Flush();
  faults.Check(op);
  // A wait without limit counts as 10 ms, so a door that polls for ever still uses up the budget.
  int waited = timeout_ms < 0 ? 10 : timeout_ms;
  if (!keys.empty()) waited = std::min(waited, 10);  // a local key waiting ends a wait soon, as on a terminal
  Advance(waited);
  waited_ms += waited;
  if (waited_ms > kWaitBudgetMs) {
    std::fprintf(stderr, "FakeHost: the door waited %lld ms of fake time and still runs: it never ends\n", waited_ms);
    std::abort();
  }
}

void FakeHost::Advance(int milliseconds) {
  steady_ms += milliseconds;
  tm moment{};
  moment.tm_year = now.year - 1900;
  moment.tm_mon = now.month - 1;
  moment.tm_mday = now.day;
  moment.tm_hour = now.hour;
  moment.tm_min = now.minute;
  moment.tm_sec = now.second;
  long long nanos = now.nanosecond + static_cast<long long>(milliseconds) * 1000000;
  time_t seconds = timegm(&moment) + static_cast<time_t>(nanos / 1000000000);
  gmtime_r(&seconds, &moment);
  now = LocalDateTime{moment.tm_year + 1900,
                      moment.tm_mon + 1,
                      moment.tm_mday,
                      moment.tm_hour,
                      moment.tm_min,
                      moment.tm_sec,
                      static_cast<int>(nanos % 1000000000)};
}

// Dated by the clock as it stands, which the log's lines never move nor fail.
void FakeHost::AppendOperatorLog(const std::string& log_file, const std::string& line) {
  log.push_back(log_file + "| " + DatedLogLine(now, line));
}

}  // namespace vellorim::testing
