// Every process-wide record of the door, declared, defined and reset in one place. The
// records live from start-up to the end of the process; operations read and write them
// directly rather than passing them around.
//
//   Call       CallState      the state that decides between the steps of the call
//   Config     DoorConfig     MIRALCON.CFG and the entry-file names derived from it
//   Caller     CallerInfo     the caller's profile from the drop file
//   Terminal   TerminalState  colour, line counting and the paging choices
//   Date       ChosenDate     the date being shown
//   MonthLengths              the twelve month lengths (February set by the system year)
//   Entries    EntryTables    the seven category tables of one search
//   ReverseOrder              the display order decided for the rest of the call
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/local_date_time.h"

namespace vellorim {

// The program title, shown in the welcome line and on the status bar.
inline constexpr char kProgramTitle[] = "Vellorim";
inline constexpr char kProgramVersion[] = "Vellorim 1.0 for Linux";

enum class StartupFailureKind {
  None,
  ConfigMissing,
  ConfigWrongFormat,
  DropFileMissing,
  DropFileWrongFormat,
  FossilInitFailed,
  PortError
};

struct CallState {
  int16_t PortNumber = 0;  // 0: no port open, the door serves the local screen only
  StartupFailureKind StartupFailure = StartupFailureKind::None;
  std::string DropFileName;  // the layout's name: "DOOR.SYS", "CALLINFO.BBS", "DOOR32.SYS" or "DORINFO1.DEF"
  std::string DropFilePath;  // where it is read from: DropFileName, or the path the board gave
  bool QuitRequested = false;
  bool TimeExpired = false;
  int PortErrorCode = 0;          // the system's error number when the port line cannot be opened
  bool CarrierLostArmed = false;  // a carrier loss seen by the serial kit ends the call
  bool ExitStarted = false;       // one of the exits runs: the call loop never runs again
  std::string EndReason;          // how the call ended, for the operator log; empty: the caller left
};

struct DoorConfig {
  std::string BbsName;
  int16_t FlowControl = 0;  // 0 none, 1 XON/XOFF, 2 RTS/CTS
  bool UseFossil = false;
  std::string DataPath;  // a DOS path ending in "\", or a Linux one ending in "/"; or empty
  // TELNET=: YES makes the line telnet, NO plain bytes; unset (AUTO) the kit tells by the
  // line and by what the caller sends.
  std::optional<bool> Telnet;
  // CHARSET=: what the caller's terminal takes; none (AUTO) lets the call decide.
  std::optional<Charset> CallerCharset;
  // IDLE=: a call with no key for this many seconds at a prompt ends; 0: never.
  int32_t IdleSeconds = 300;
  std::string MonthFilePrefix = "MIRAL.";
  std::string BirthdayFile = "MIRAL.BIR";
  std::string LocalFile = "MIRAL.LCL";
  std::string LogFile;  // the operator log; empty: none
};

struct CallerInfo {
  std::string FullName;
  std::string ConnectSpeed;
  int32_t SecurityLevel = 0;
  int32_t MinutesRemaining = 0;
  std::string GraphicsMode;
  int32_t PageLength = 0;  // 0: no paging
  // The drop file gives no page length: the caller's window decides when the line tells its size.
  bool PageLengthFollowsWindow = false;
  int16_t DataBits = 0;
  int16_t Parity = 0;
  std::string PortMode;
  std::string PortName;
  std::string PortSpeed;
  std::string AuthorizedUntil;
  std::string FirstName;
  bool AnsiColor = false;
  int32_t NodeNumber = 0;  // 0: the drop file names none
  int16_t CommType = -1;   // DOOR32.SYS: 0 local, 1 serial, 2 telnet; -1: another drop file
  int CommHandle = -1;     // the descriptor of the caller's line that the board handed over
  // The instant at which the caller's time runs out; none when the drop file sets no limit.
  std::optional<LocalDateTime> TimeRunsOut;
};

enum class TextColor { LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White };

// What stands on the caller's line while a prompt waits for keys, kept so that a notice
// between the keys shows it again exactly as it was sent: the prompt in its colour, then
// what was typed so far, after the colour of the echo when the prompt gave it one.
struct PromptLine {
  TextColor prompt_color = TextColor::Yellow;
  std::string prompt;
  std::optional<TextColor> typed_color;
  std::string typed;  // as the keys came, in their character set
};

struct TerminalState {
  std::string ColorCode;  // the ANSI sequence of the current colour; empty without colour
  int16_t LineCount = 0;
  bool Nonstop = false;
  bool StopListing = false;
  // What SendNewLine runs when a page is full: the paging prompt, handed over by RunDoor and
  // taken back when an exit starts, for then nobody may be left to answer it.
  void (*PagePrompt)() = nullptr;
  // The sequence of each TextColor, built with the caller profile; all empty without colour.
  std::array<std::string, 7> ColorSequences;
  // What the caller's terminal takes; the door's text is converted to it on the way out.
  Charset CallerCharset = Charset::Cp437;
  // Bytes received from the caller that do not make a whole key yet (the start of an escape
  // sequence or of a UTF-8 character); emptied with the receive buffer.
  std::string CallerBytes;
  // Bytes from the caller that were read ahead (while the terminal was asked something) and
  // are read again, in order, before anything the line brings later.
  std::string ReadAhead;
  // The prompt waiting for keys now; none between prompts.
  std::optional<PromptLine> Prompt;
  // The status bar's connection item ("COM2 at 2400 entered at 12:00:00"), kept so that the
  // bar is drawn again as the call began, also once the port has closed.
  std::string BarConnection;
  // While the bar rows list the operator's keys: when the bar comes back, on the host's
  // steady clock.
  std::optional<int64_t> OperatorKeysShownUntilMs;
};

struct ChosenDate {
  int Month = 0;
  int Day = 0;
  int Year = 0;
  int Weekday = 0;  // 1 Sunday .. 7 Saturday
  char WeekdayDigit = ' ';
  std::string MonthName;
  std::string DateText;  // "July 4th"
  std::string DateKey;   // "0704"
  int DateNumber = 0;    // 704
};

// A name that ends in Bound is the last index or the greatest value allowed, both included;
// one that ends in Limit is a length, a count or a time not to pass, so an index stays below it.
inline constexpr int kTableBound = 75;  // the last slot of an entry-file table
// The users' table has room for the 100 users a search may find and the empty slot behind them.
inline constexpr size_t kUserBirthdaySlots = 101;

struct CategoryTable {
  explicit CategoryTable(size_t slots = kTableBound + 1) : Slots(slots) {}
  std::vector<std::string> Slots;
  int Count = 0;
};

enum class Category { Births, Deaths, Celebrations, Religious, Reminders, Events };
inline constexpr std::array<Category, 6> kEntryCategories = {Category::Births,       Category::Deaths,
                                                             Category::Celebrations, Category::Religious,
                                                             Category::Reminders,    Category::Events};

struct EntryTables {
  CategoryTable UserBirthdays{kUserBirthdaySlots};
  CategoryTable Births, Deaths, Celebrations, Religious, Reminders, Events;
  // The table of the entry stored last from an entry file; outlives every search.
  std::optional<Category> LastEntryCategory;

  CategoryTable& Table(Category category);
};

extern CallState Call;
extern DoorConfig Config;
extern CallerInfo Caller;
extern TerminalState Terminal;
extern ChosenDate Date;
extern std::array<int, 12> MonthLengths;
extern EntryTables Entries;
// Set once a display has found its Events in rising year order; from then on the six
// entry-file categories are listed from their last slot to their first, for the whole call.
extern bool ReverseOrder;

// LocalMode holds exactly while no port is open.
inline bool LocalMode() { return Call.PortNumber == 0; }

// Puts every record back as a new process has it, the entry tables created empty.
void ResetCallRecords();

}  // namespace vellorim
