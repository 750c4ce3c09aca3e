#include "linux/telnet_line.h"

#include <libtelnet.h>

#include <new>

namespace vellorim {
namespace {

// What each side may turn on; every option not listed is refused.
constexpr telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {-1, 0, 0},
};

constexpr unsigned char kIac = 0xFF;
constexpr size_t kWindowSizeLength = 4;  // width and height, two bytes each, high byte first
// Far more than a window size or a terminal type needs, far below the library's buffer.
constexpr size_t kSubnegotiationLimit = 4096;

bool IsNegotiation(unsigned char verb) {
  return verb == TELNET_DO || verb == TELNET_DONT || verb == TELNET_WILL || verb == TELNET_WONT || verb == TELNET_SB;
}

}  // namespace

TelnetLine::TelnetLine(std::string& output)
    : output_(output), telnet_(telnet_init(kOptions, &TelnetLine::HandleEvent, 0, this)) {
  if (telnet_ == nullptr) throw std::bad_alloc();
}

TelnetLine::~TelnetLine() { telnet_free(telnet_); }

void TelnetLine::StartNegotiation() {
  offered_at_ = std::chrono::steady_clock::now();
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_SGA);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_BINARY);
  telnet_negotiate(telnet_, TELNET_DO, TELNET_TELOPT_NAWS);
}

void TelnetLine::Receive(std::string_view bytes, std::string& keys) {
  std::string screened = Screened(bytes);
  keys_ = &keys;
  telnet_recv(telnet_, screened.data(), screened.size());
  keys_ = nullptr;
}

void TelnetLine::Send(std::string_view text) { telnet_send(telnet_, text.data(), text.size()); }

// Commands (IP, AO, AYT and the rest), other subnegotiations and protocol warnings change
// nothing for the call: only data becomes keys, and only the library's answers go out.
void TelnetLine::HandleEvent(telnet_t*, telnet_event_t* event, void* self) {
  TelnetLine& line = *static_cast<TelnetLine*>(self);
  switch (event->type) {
    case TELNET_EV_SEND: line.output_.append(event->data.buffer, event->data.size); break;
    case TELNET_EV_DATA: line.TakeData({event->data.buffer, event->data.size}); break;
    case TELNET_EV_SUBNEGOTIATION:
      if (event->sub.telopt == TELNET_TELOPT_NAWS) line.TakeWindowSize({event->sub.buffer, event->sub.size});
      break;
    default: break;
  }
}

// The bytes as the library is to see them, read with the library's own syntax: the bytes of
// a subnegotiation past the bound are dropped, its IAC SE kept, so the library sees it end.
// On the way the client's DO ECHO and DONT ECHO are followed, also the DONT that refuses the
// door's offer.
std::string TelnetLine::Screened(std::string_view bytes) {
  std::string kept;
  kept.reserve(bytes.size());
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    switch (syntax_) {
      case Syntax::Data:
        if (byte == kIac) syntax_ = Syntax::Iac;
        kept.push_back(c);
        break;
      case Syntax::Iac: AfterIac(byte, kept); break;
      case Syntax::Verb:
        TakeRoundTrip();
        if (byte == TELNET_TELOPT_ECHO && (verb_ == TELNET_DO || verb_ == TELNET_DONT)) {
          door_echoes_ = verb_ == TELNET_DO;
        }
        syntax_ = Syntax::Data;
        kept.push_back(c);
        break;
      case Syntax::Sub:
        if (byte == kIac) {
          syntax_ = Syntax::SubIac;
        } else {
          KeepInSubnegotiation({&c, 1}, kept);
        }
        break;
      case Syntax::SubIac:
        if (byte == kIac) {
          KeepInSubnegotiation("\xFF\xFF", kept);
          syntax_ = Syntax::Sub;
        } else {
          kept.push_back(static_cast<char>(kIac));  // IAC SE ends it; any other IAC pair too
          AfterIac(byte, kept);
        }
        break;
    }
  }
  return kept;
}

void TelnetLine::AfterIac(unsigned char byte, std::string& kept) {
  verb_ = byte;
  sub_length_ = 0;
  syntax_ = byte == TELNET_SB ? Syntax::Sub : IsNegotiation(byte) ? Syntax::Verb : Syntax::Data;
  kept.push_back(static_cast<char>(byte));
}

void TelnetLine::KeepInSubnegotiation(std::string_view bytes, std::string& kept) {
  sub_length_ += bytes.size();
  if (sub_length_ <= kSubnegotiationLimit) kept.append(bytes);
}

// The LF of CR LF and the NUL of CR NUL end the same Enter as the CR, also when they come
// in a later piece of input; a LF after anything else is an Enter of its own.
void TelnetLine::TakeData(std::string_view data) {
  for (char byte : data) {
    bool belongs_to_cr = after_cr_ && (byte == '\n' || byte == '\0');
    after_cr_ = byte == '\r';
    if (belongs_to_cr) continue;
    keys_->push_back(byte == '\n' ? '\r' : byte);
  }
}

void TelnetLine::TakeWindowSize(std::string_view size) {
  if (size.size() != kWindowSizeLength) return;
  window_columns_ = static_cast<unsigned char>(size[0]) << 8 | static_cast<unsigned char>(size[1]);
  window_rows_ = static_cast<unsigned char>(size[2]) << 8 | static_cast<unsigned char>(size[3]);
}

// The client's first negotiation after the door's offers tells how far away it is.
void TelnetLine::TakeRoundTrip() {
  if (!offered_at_ || round_trip_ms_ >= 0) return;
  auto taken = std::chrono::steady_clock::now() - *offered_at_;
  round_trip_ms_ = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(taken).count());
}

size_t TelnetCommandStart(std::string_view bytes, bool* held_back) {
  *held_back = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) != kIac) continue;
    if (i + 1 == bytes.size()) {
      *held_back = true;
      return std::string_view::npos;
    }
    if (IsNegotiation(static_cast<unsigned char>(bytes[i + 1]))) return i;
    ++i;  // IAC IAC and other pairs are no start
  }
  return std::string_view::npos;
}

}  // namespace vellorim
