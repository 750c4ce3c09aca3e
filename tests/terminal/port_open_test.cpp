// Opening the port: what reaches the serial kit for each environment and configuration,
// LocalMode, the FOSSIL test, the port error and the carrier-loss event.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "control/exits.h"
#include "control/read_config.h"
#include "core/diversions.h"
#include "core/records.h"
#include "support/call_harness.h"
#include "terminal/open_port.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim::testing {
namespace {

using Environment = std::map<std::string, std::string>;

const std::string kNoIrqWarning = "Environment variable WCIRQID is missing - SEE DOC";
const std::string kNoPortWarning = "Environment variable WCPORTID is missing - SEE DOC";

// Puts the drop file's values in Caller, while each test supplies the port variables through the
// host environment. OpenPort combines the two, and the kit records each call as one line of text,
// so a test can check both the settings and that nothing else was called.
class OpenPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    call.Install();
    Caller.PortMode = "REMOTE";
    Caller.PortName = "COM1";
    Caller.ConnectSpeed = "38400";
    Caller.PortSpeed = "38400";
    Caller.DataBits = 8;
    Caller.FullName = "Anna Smith";
  }
  // A successful OpenPort arms the carrier-loss event outside the fixture's own members. Disarming
  // it here keeps it from ending the call of a later test.
  void TearDown() override { DisarmCarrierLost(); }

  // True when a carrier drop now ends the call.
  bool CarrierLostArmed() {
    // The carrier is not raised again afterwards, so this check belongs behind anything in a test
    // that still needs a live line.
    call.kit.carrier = false;
    try {
      SerialDataReady();
    } catch (const CarrierLostSignal&) {
      return true;
    }
    return false;
  }
  bool BarDrawn() const { return call.ScreenRow(24).find("Vellorim") != std::string::npos; }

  CallHarness call;
};

// One row of the table below. The first member also becomes the name of the test, so it must be
// unique and made of letters, digits or underscores. The failure comes last because most rows
// leave it at its default.
struct OpenCase {
  const char* what;
  Environment environment;
  // With a FOSSIL the kit is asked for speed 0 instead of the drop file's 38400, which leaves the
  // driver at the speed it already has.
  bool use_fossil = false;
  const char* kit_call;
  // The value expected in Call.PortNumber afterwards. It is the base address when one replaced the
  // port, as with 760.
  int16_t port;
  StartupFailureKind failure = StartupFailureKind::None;
};

class OpenPortCases : public OpenPortTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenPortCases, HandsTheKitThePortIrqAndLineSettings) {
  const OpenCase& c = GetParam();
  call.host.environment = c.environment;
  Config.UseFossil = c.use_fossil;
  EXPECT_EQ(OpenPort(), c.failure);
  // Exactly one call is expected even for port 0 and for a failed FOSSIL test: the kit is still
  // asked to open, and no close follows.
  EXPECT_EQ(call.kit.calls, std::vector<std::string>{c.kit_call});
  EXPECT_EQ(Call.PortNumber, c.port);
  // Success alone does not arm the event. Port -1 and port 0 both return None, yet only a number
  // above zero counts as a line whose carrier can be lost.
  bool opened = c.port > 0 && c.failure == StartupFailureKind::None;
  EXPECT_EQ(CarrierLostArmed(), opened);
  // The bar depends on the result only, so it is drawn for ports 0 and -1 as well.
  EXPECT_EQ(BarDrawn(), c.failure == StartupFailureKind::None);
}

INSTANTIATE_TEST_SUITE_P(
    PortFromTheEnvironment, OpenPortCases,
    ::testing::Values(OpenCase{"StandardPortWithItsIrq",
                               {{"WCPORTID", "2"}, {"WCIRQID", "3"}},
                               false,
                               "Open port=2 irq=3 data=8 parity=0 stop=0 speed=38400 flow=0 fossil=0",
                               2},
                      OpenCase{"NoIrqGivesTheUsualIrq",
                               {{"WCPORTID", "2"}},
                               false,
                               "Open port=2 irq=0 data=8 parity=0 stop=0 speed=38400 flow=0 fossil=0",
                               2},
                      OpenCase{"HexBaseAddressReplacesThePort",
                               {{"WCPORTID", "1"}, {"WCIRQID", "3"}, {"COMBASE", "&H2F8"}},
                               false,
                               "Open port=760 irq=3 data=8 parity=0 stop=0 speed=38400 flow=0 fossil=0",
                               760},
                      OpenCase{"BaseAddress3F8",
                               {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"COMBASE", "&h3f8"}},
                               false,
                               "Open port=1016 irq=4 data=8 parity=0 stop=0 speed=38400 flow=0 fossil=0",
                               1016},
                      OpenCase{"BaseWithoutPrefixReadsAsPort3",
                               {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"COMBASE", "3F8"}},
                               false,
                               "Open port=3 irq=4 data=8 parity=0 stop=0 speed=38400 flow=0 fossil=0",
                               3},
                      OpenCase{"BaseNotAboveZeroIsIgnored",
                               {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"COMBASE", "&HFFFF"}},
                               false,
                               "Open port=1 irq=4 data=8 parity=0 stop=0 speed=38400 flow=0 fossil=0",
                               1},
                      OpenCase{"NumbersRoundToTheNearest",
                               {{"WCPORTID", "1.6"}, {"WCIRQID", " 1 1"}},
                               false,
                               "Open port=2 irq=11 data=8 parity=0 stop=0 speed=38400 flow=0 fossil=0",
                               2},
                      OpenCase{"LargestWordIsHandedOn",
                               {{"WCPORTID", "32767"}, {"WCIRQID", "-32768"}},
                               false,
                               "Open port=32767 irq=-32768 data=8 parity=0 stop=0 speed=38400 flow=0 fossil=0",
                               32767},
                      OpenCase{"NegativePortIsHandedOnUnarmed",
                               {{"WCPORTID", "-1"}, {"WCIRQID", "4"}},
                               false,
                               "Open port=-1 irq=4 data=8 parity=0 stop=0 speed=38400 flow=0 fossil=0",
                               -1},
                      OpenCase{"FossilAnswersAndKeepsItsSpeed",
                               {{"WCPORTID", "1"}, {"WCIRQID", "4"}},
                               true,
                               "Open port=1 irq=4 data=8 parity=0 stop=0 speed=0 flow=0 fossil=1",
                               1},
                      OpenCase{"PortZeroOpensNothingAndRunsLocally",
                               {},
                               false,
                               "Open port=0 irq=0 data=8 parity=0 stop=0 speed=38400 flow=0 fossil=0",
                               0},
                      OpenCase{"PortZeroWithFossilFails",
                               {{"WCIRQID", "4"}},
                               true,
                               "Open port=0 irq=4 data=8 parity=0 stop=0 speed=0 flow=0 fossil=1",
                               0,
                               StartupFailureKind::FossilInitFailed},
                      OpenCase{"PortZeroWithFossilAndTheReadyAnswerAsIrqRunsLocally",
                               {{"WCIRQID", "&H1954"}},
                               true,
                               "Open port=0 irq=6484 data=8 parity=0 stop=0 speed=0 flow=0 fossil=1",
                               0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(OpenPortTest, SevenDataBitsRunWithEvenParityAtTheDropFileSpeedAndFlowControl) {
  call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
  Caller.DataBits = 7;
  Caller.Parity = 2;
  // ConnectSpeed stays at 38400 from SetUp, so the 2400 in the expected call shows that the line
  // runs at PortSpeed.
  Caller.PortSpeed = "2400";
  Config.FlowControl = 2;
  EXPECT_EQ(OpenPort(), StartupFailureKind::None);
  EXPECT_EQ(call.kit.calls,
            std::vector<std::string>{"Open port=1 irq=4 data=7 parity=2 stop=0 speed=2400 flow=2 fossil=0"});
}

TEST_F(OpenPortTest, FossilThatDoesNotAnswerEndsWithoutArmingOrDrawing) {
  call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
  Config.UseFossil = true;
  call.kit.fossil_answer = 0;
  EXPECT_EQ(OpenPort(), StartupFailureKind::FossilInitFailed);
  // The environment asked for port 1, but a failed FOSSIL test leaves the number at 0, so later
  // output treats the call as local.
  EXPECT_EQ(Call.PortNumber, 0);
  EXPECT_FALSE(CarrierLostArmed());
  EXPECT_EQ(call.ScreenText(), "");
}

TEST_F(OpenPortTest, LocalLogonOpensNothingAndDrawsTheLocalBar) {
  // A complete set of port variables, base address included, must not make a local logon open a
  // line.
  call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"COMBASE", "&H2F8"}};
  Caller.PortMode = "LOCAL";
  EXPECT_EQ(OpenPort(), StartupFailureKind::None);
  EXPECT_TRUE(call.kit.calls.empty());
  EXPECT_EQ(Call.PortNumber, 0);
  EXPECT_FALSE(CarrierLostArmed());
  // Index 39 is column 40, where the right-hand item of the bar starts. The harness clock stands
  // at 12:00:00.
  EXPECT_EQ(call.ScreenRow(24).substr(39), "LOCAL MODE entered at 12:00:00");
}

TEST_F(OpenPortTest, MissingOrEmptyVariablesAreWarnedAboutAndReadAsZero) {
  // WCPORTID is present but empty and WCIRQID is absent; both count as missing.
  call.host.environment = {{"WCPORTID", ""}};
  Config.UseFossil = true;  // the FOSSIL failure keeps the warnings on the screen
  EXPECT_EQ(OpenPort(), StartupFailureKind::FossilInitFailed);
  // The port is warned about first, on row 2, then the IRQ on row 5, each with a blank row before
  // and after it.
  EXPECT_EQ(call.ScreenText(), "\n" + kNoPortWarning + "\n\n\n" + kNoIrqWarning + "\n");
  EXPECT_EQ(call.kit.calls,
            std::vector<std::string>{"Open port=0 irq=0 data=8 parity=0 stop=0 speed=0 flow=0 fossil=1"});
}

// The warning depends on whether the variable has a value, not on whether the value is a number:
// COM1 silently becomes 0.
TEST_F(OpenPortTest, VariableThatIsNotANumberReadsAsZeroWithoutAWarning) {
  call.host.environment = {{"WCPORTID", "COM1"}, {"WCIRQID", "x"}};
  Config.UseFossil = true;
  EXPECT_EQ(OpenPort(), StartupFailureKind::FossilInitFailed);
  EXPECT_EQ(call.ScreenText(), "");
  EXPECT_EQ(call.kit.calls,
            std::vector<std::string>{"Open port=0 irq=0 data=8 parity=0 stop=0 speed=0 flow=0 fossil=1"});
}

// The range is -32768 to 32767, and each bound is passed by one in the first two cases.
// Hexadecimal may fill 16 bits, so &HFFFF is still accepted elsewhere, but &H10000 is not.
// Overflow arrives as a DoorFailure with code 6.
TEST_F(OpenPortTest, WordTooLargeIsAnOverflowBeforeAnyPortIsChosen) {
  const std::vector<Environment> cases = {
      {{"WCPORTID", "32768"}, {"WCIRQID", "4"}},
      {{"WCPORTID", "1"}, {"WCIRQID", "-32769"}},
      {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"COMBASE", "&H10000"}},
      {{"WCPORTID", "99999999999999999999"}, {"WCIRQID", "4"}},
  };
  for (const Environment& environment : cases) {
    call.host.environment = environment;
    try {
      (void)OpenPort();
      ADD_FAILURE() << "no failure for " << environment.begin()->second;
    } catch (const DoorFailure& failure) {
      EXPECT_EQ(failure.Code(), 6);
    }
    // In the second case the port word 1 is valid and only the IRQ overflows, yet the number stays
    // 0: the words are converted before any of them is stored.
    EXPECT_EQ(Call.PortNumber, 0);
    EXPECT_TRUE(call.kit.calls.empty());
  }
}

TEST_F(OpenPortTest, OverflowInALocalLogonComesAfterTheWarnings) {
  // A local logon opens no line but still reads all three variables, so 40000 overflows there too.
  // The base address is read last, which is why both warnings are already on the screen.
  call.host.environment = {{"COMBASE", "40000"}};
  Caller.PortMode = "LOCAL";
  EXPECT_THROW((void)OpenPort(), DoorFailure);
  EXPECT_EQ(call.ScreenText(), "\n" + kNoPortWarning + "\n\n\n" + kNoIrqWarning + "\n");
}

TEST_F(OpenPortTest, LineThatCannotBeOpenedIsAPortErrorWithTheSystemsNumber) {
  call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"COMBASE", "&H2F8"}};
  call.kit.open_error = 13;
  Call.StartupFailure = OpenPort();
  EXPECT_EQ(Call.StartupFailure, StartupFailureKind::PortError);
  EXPECT_EQ(Call.PortNumber, 760);
  EXPECT_EQ(Call.PortErrorCode, 13);
  EXPECT_FALSE(CarrierLostArmed());
  EXPECT_EQ(call.ScreenText(), "");

  EXPECT_THROW(ReportStartupFailure(), CallEnded);
  EXPECT_EQ(call.ScreenRow(3), "Error on port 760 at  13");
  EXPECT_EQ(Call.PortNumber, 0);
  EXPECT_EQ(call.kit.calls,
            std::vector<std::string>{"Open port=760 irq=4 data=8 parity=0 stop=0 speed=38400 flow=0 fossil=0"})
      << "the line that failed to open is never closed";
}

// TELNET= decides for any line; without it the kit makes a TCP socket telnet.
TEST_F(OpenPortTest, TelnetSettingChoosesTheLineKind) {
  struct Case {
    std::optional<bool> telnet;
    TelnetMode expected;
  };
  for (const Case& c :
       {Case{std::nullopt, TelnetMode::Auto}, Case{true, TelnetMode::On}, Case{false, TelnetMode::Off}}) {
    call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
    Config.Telnet = c.telnet;
    EXPECT_EQ(OpenPort(), StartupFailureKind::None);
    ASSERT_TRUE(call.kit.settings);
    EXPECT_EQ(call.kit.settings->telnet, c.expected);
  }
}

}  // namespace
}  // namespace vellorim::testing
