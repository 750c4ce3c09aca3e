#include "linux/line_descriptor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "linux/process.h"

namespace vellorim {
namespace {

// A silent peer is given up after about 60 + 6 * 10 = 120 seconds, the same span as the limit on
// unacknowledged data.
constexpr int kKeepAliveIdleSeconds = 60;
constexpr int kKeepAliveIntervalSeconds = 10;
constexpr int kKeepAliveProbes = 6;
constexpr unsigned kUnacknowledgedLimitMs = 120000;

// Pseudo-terminals by their device numbers, which the kernel fixes: the two sides of the
// BSD kind, the multiplexer that every master of today is opened through, and the slaves.
constexpr unsigned kBsdPtyMasterMajor = 2;
constexpr unsigned kBsdPtySlaveMajor = 3;
const dev_t kPtyMultiplexer = makedev(5, 2);
constexpr unsigned kFirstPtySlaveMajor = 136;
constexpr unsigned kLastPtySlaveMajor = 143;

std::optional<dev_t> CharacterDevice(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISCHR(status.st_mode)) return std::nullopt;
  return status.st_rdev;
}

bool IsPseudoTerminalMaster(int fd) {
  std::optional<dev_t> device = CharacterDevice(fd);
  return device && (*device == kPtyMultiplexer || major(*device) == kBsdPtyMasterMajor);
}

bool IsConnectedStreamSocket(int fd) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  return IsStreamSocket(fd) && getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

}  // namespace

bool IsPseudoTerminalSlave(int fd) {
  std::optional<dev_t> device = CharacterDevice(fd);
  if (!device) return false;
  unsigned number = major(*device);
  return number == kBsdPtySlaveMajor || (number >= kFirstPtySlaveMajor && number <= kLastPtySlaveMajor);
}

bool IsStreamSocket(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode)) return false;  // asked only of a socket
  int type = 0;
  socklen_t length = sizeof type;
  return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM;
}

bool IsTcpSocket(int fd) {
  if (!IsStreamSocket(fd)) return false;
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  return address.ss_family == AF_INET || address.ss_family == AF_INET6;
}

int LineDescriptorError(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return errno;
  if (S_ISSOCK(status.st_mode)) return IsConnectedStreamSocket(fd) ? 0 : ENOTCONN;
  return IsTerminal(fd) && !IsPseudoTerminalMaster(fd) ? 0 : ENOTTY;
}

// Returns the flags as they were, or -1 when they can't be read, which RestoreFileFlags ignores.
// Processes sharing the open file see the change too.
int SetNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  return flags;
}

void RestoreFileFlags(int fd, int flags) {
  if (flags >= 0) fcntl(fd, F_SETFL, flags);
}

std::string TcpPeerAddress(int fd) {
  if (!IsTcpSocket(fd)) return "";
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return "";
  char text[INET6_ADDRSTRLEN] = "";
  if (peer.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(v4.sin_port));
  }
  const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer);
  inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
  // Brackets keep the address's own colons apart from the port, as in [::1]:23.
  return "[" + std::string(text) + "]:" + std::to_string(ntohs(v6.sin6_port));
}

void KeepTcpLineAlive(int fd) {
  if (!IsTcpSocket(fd)) return;
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepAliveIdleSeconds, sizeof kKeepAliveIdleSeconds);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepAliveIntervalSeconds, sizeof kKeepAliveIntervalSeconds);
  setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepAliveProbes, sizeof kKeepAliveProbes);
  // Keepalive probes only test an idle connection; this limit covers sent data that stays
  // unacknowledged.
  setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &kUnacknowledgedLimitMs, sizeof kUnacknowledgedLimitMs);
}

}  // namespace vellorim
