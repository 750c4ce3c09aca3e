// The telnet protocol on the caller's line, kept by libtelnet. Received bytes go in and
// come out as the caller's keys: every command is consumed here, requests are answered,
// an Enter sent as CR LF or CR NUL is one CR, and a LF that follows no CR is an Enter too
// (clients in line mode, netcat). Text to send has its 0xFF bytes doubled.
// The door offers ECHO, SUPPRESS-GO-AHEAD and BINARY on its side and asks for
// SUPPRESS-GO-AHEAD, BINARY and the window size (NAWS) on the client's; every other option
// is refused. A subnegotiation longer than any the door takes is cut short before it reaches
// the library, whose buffer would overflow and turn the rest into keys.
#pragma once

#include <chrono>
#include <optional>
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

  // Offers the options the door wants; offering what is agreed already changes nothing.
  void StartNegotiation();
  // Takes bytes as the line delivered them, in any pieces; appends the caller's keys.
  void Receive(std::string_view bytes, std::string& keys);
  void Send(std::string_view text);

  // False while the client has told the door not to echo (DONT ECHO): it echoes itself.
  bool DoorEchoes() const { return door_echoes_; }
  // The rows of the client's window as it last reported them; 0 until it does.
  int WindowRows() const { return window_rows_; }
  int WindowColumns() const { return window_columns_; }
  // Milliseconds from StartNegotiation to the client's first negotiation; -1 until then.
  int RoundTripMs() const { return round_trip_ms_; }

 private:
  static void HandleEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  std::string Screened(std::string_view bytes);
  void AfterIac(unsigned char byte, std::string& kept);
  void KeepInSubnegotiation(std::string_view bytes, std::string& kept);
  void TakeData(std::string_view data);
  void TakeWindowSize(std::string_view size);
  void TakeRoundTrip();

  std::string& output_;
  std::string* keys_ = nullptr;
  bool after_cr_ = false;  // the last data byte was a CR: a LF or NUL now belongs to it
  bool door_echoes_ = true;
  // Where Screened stands in the command syntax. The library tells nothing when the client
  // refuses an offer, so the door reads the client's DO and DONT ECHO itself.
  enum class Syntax { Data, Iac, Verb, Sub, SubIac } syntax_ = Syntax::Data;
  unsigned char verb_ = 0;
  size_t sub_length_ = 0;  // the bytes of the subnegotiation so far
  int window_rows_ = 0;
  int window_columns_ = 0;
  std::optional<std::chrono::steady_clock::time_point> offered_at_;
  int round_trip_ms_ = -1;
  telnet_t* telnet_;
};

// Where the first telnet command that only a telnet client sends (IAC and DO, DONT, WILL,
// WONT or SB) starts in bytes; npos when there is none. An IAC as the last byte may start
// one: *held_back is then set, and the caller keeps that byte for the next piece.
size_t TelnetCommandStart(std::string_view bytes, bool* held_back);

}  // namespace vellorim
