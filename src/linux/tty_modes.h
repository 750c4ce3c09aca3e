// The terminal modes the door found, kept so that every way out puts them back: the owner
// restores them when it is done, and an exit handler restores whatever is still changed.
// The record lives in a fixed table of plain entries that nothing destroys, so the exit
// handler can read it whenever it runs.
#pragma once

#include <termios.h>

#include <optional>

namespace vellorim {

// Records the modes of the terminal on fd and gives them; nothing when fd is no terminal,
// or when the table is full (the door then leaves that terminal's modes alone). A terminal
// recorded already keeps the modes found first.
std::optional<termios> SaveTtyModes(int fd);
// Puts back the recorded modes of fd (once; later calls do nothing).
void RestoreTtyModes(int fd);
// Drops the record of fd without putting anything back: a terminal that has been hung up.
void ForgetTtyModes(int fd);

// Sets the modes of fd at once; false when the terminal refused them.
bool SetTtyModes(int fd, const termios& modes);

// Clears HUPCL, so that closing the last descriptor of a serial line does not drop DTR and
// hang up the caller; the line's other modes stay as they are.
void KeepModemLinesOnClose(int fd);

// The modes with input raw: no echo, no line editing, no signal keys, no CR/LF mapping,
// no XON/XOFF on input, and a read returning each byte as it comes.
termios RawInputModes(termios modes);

}  // namespace vellorim
