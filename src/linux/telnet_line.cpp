#include "linux/telnet_line.h"

#include <libtelnet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <new>

#include "linux/line_descriptor.h"

namespace vellorim {
namespace {

// What each side may turn on; every option not listed is refused.
constexpr telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WONT, TELNET_DO},
    {-1, 0, 0},
};

}  // namespace

TelnetLine::TelnetLine(std::string& output)
    : output_(output), telnet_(telnet_init(kOptions, &TelnetLine::HandleEvent, 0, this)) {
  if (telnet_ == nullptr) throw std::bad_alloc();
}

TelnetLine::~TelnetLine() { telnet_free(telnet_); }

void TelnetLine::StartNegotiation() {
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_SGA);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
}

void TelnetLine::Receive(std::string_view bytes, std::string& keys) {
  keys_ = &keys;
  telnet_recv(telnet_, bytes.data(), bytes.size());
  keys_ = nullptr;
}

void TelnetLine::Send(std::string_view text) { telnet_send(telnet_, text.data(), text.size()); }

// Commands (IP, AO, AYT and the rest), subnegotiations and protocol warnings change nothing
// for the call: only data becomes keys, and only the library's answers go out.
void TelnetLine::HandleEvent(telnet_t*, telnet_event_t* event, void* self) {
  TelnetLine& line = *static_cast<TelnetLine*>(self);
  if (event->type == TELNET_EV_SEND) line.output_.append(event->data.buffer, event->data.size);
  if (event->type == TELNET_EV_DATA) line.TakeData({event->data.buffer, event->data.size});
}

// The LF of CR LF and the NUL of CR NUL end the same Enter as the CR, also when they come
// in a later piece of input.
void TelnetLine::TakeData(std::string_view data) {
  for (char byte : data) {
    bool belongs_to_cr = after_cr_ && (byte == '\n' || byte == '\0');
    after_cr_ = byte == '\r';
    if (!belongs_to_cr) keys_->push_back(byte);
  }
}

bool IsTcpSocket(int fd) {
  if (!IsStreamSocket(fd)) return false;
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  return address.ss_family == AF_INET || address.ss_family == AF_INET6;
}

}  // namespace vellorim
