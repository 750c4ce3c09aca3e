// The telnet protocol on the caller's line, kept by libtelnet. Received bytes go in and
// come out as the caller's keys: every command is consumed here, requests are answered,
// and an Enter sent as CR LF or CR NUL is one CR. Text to send has its 0xFF bytes doubled.
// The door agrees to ECHO and SUPPRESS-GO-AHEAD on its side, wants SUPPRESS-GO-AHEAD and
// BINARY on the client's side, and refuses every other option.
#pragma once

#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace vellorim {

class TelnetLine {
 public:
  // Answers and encoded text are appended to output, in the order they arise.
  explicit TelnetLine(std::string& output);
  ~TelnetLine();
  TelnetLine(const TelnetLine&) = delete;
  TelnetLine& operator=(const TelnetLine&) = delete;

  // Asks for the options the door wants, for a line where nobody negotiated before.
  void StartNegotiation();
  // Takes bytes as the line delivered them, in any pieces; appends the caller's keys.
  void Receive(std::string_view bytes, std::string& keys);
  void Send(std::string_view text);

 private:
  static void HandleEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void TakeData(std::string_view data);

  std::string& output_;
  std::string* keys_ = nullptr;
  bool after_cr_ = false;  // the last data byte was a CR: a LF or NUL now belongs to it
  telnet_t* telnet_;
};

// A TCP socket (IPv4 or IPv6): a line that speaks telnet unless told otherwise.
bool IsTcpSocket(int fd);

}  // namespace vellorim
