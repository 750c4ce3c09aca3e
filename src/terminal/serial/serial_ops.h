// The door's side of the serial kit: the operations it calls and the CarrierLost event,
// raised as a CarrierLostSignal once armed and before an exit has started.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellorim {

// A line the board handed over (CallerInfo's CommHandle) serves the port when there is one.
// A line that takes no output for held_output_limit_s seconds counts as a caller gone; 0:
// output may wait for ever.
int SerialOpen(int16_t port, int16_t& irq, int16_t data_bits, int16_t parity, int16_t stop_bits, int32_t speed,
               int16_t flow_control, int16_t fossil, int32_t held_output_limit_s);
void SerialClose();
void SerialFlushInput();
int16_t SerialDataReady();
uint8_t SerialReadByte();
int16_t SerialWriteByte(uint8_t byte);
void SerialSendText(std::string_view text);
std::string SerialIdentText();
// Whether the door echoes the caller's keys: not when the caller's client echoes them.
bool SerialEchoWanted();
// The rows of the caller's window as the line reports them; 0: unknown.
int SerialWindowRows();
// The columns of the caller's window as the line reports them; 0: unknown.
int SerialWindowColumns();
// How long the caller's side took to answer the door's first question on the line (the
// telnet client's first answer to the door's offers), in milliseconds; -1 while unknown.
int SerialRoundTripMs();
std::string SerialPeerAddress();
// Sends what the kit still buffers now; with the carrier gone it raises CarrierLost, or,
// once an exit has started, gives false.
bool SerialFlush();
// Bytes read from the caller that are to be read again first (TerminalState's ReadAhead);
// SerialFlushInput drops them with the rest.
void SerialPutBack(std::string_view bytes);

// From now on a carrier loss seen by SerialDataReady, SerialSendText or SerialFlush ends
// the call, until an exit starts: from then on a hang-up only makes sends fail and pauses
// end, and the call ends the way it was already ending.
void ArmCarrierLost();
void DisarmCarrierLost();

}  // namespace vellorim
