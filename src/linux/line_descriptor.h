// What a descriptor must be to serve as a caller's line, and how the door keeps it: a
// terminal (not the master side of a pseudo-terminal) or a connected stream socket; written
// without blocking, so that every wait for room is one of the poll loop; on TCP, probed by
// keepalive, so that a caller whose network vanished without a word is found.
#pragma once

#include <string>

namespace vellorim {

// 0 when fd can be a caller's line; else the error that says why not: ENOTTY for a file,
// directory, pipe, FIFO, a device such as /dev/zero or a pseudo-terminal master, ENOTCONN
// for a socket that is not a connected stream (listening, datagram).
int LineDescriptorError(int fd);
bool IsStreamSocket(int fd);
// A TCP socket (IPv4 or IPv6): a line that speaks telnet unless told otherwise.
bool IsTcpSocket(int fd);
// The slave side of a pseudo-terminal, which has no modem lines.
bool IsPseudoTerminalSlave(int fd);

// Sets O_NONBLOCK on fd and gives the flags it had, for RestoreFileFlags; -1 when fd has none.
int SetNonBlocking(int fd);
void RestoreFileFlags(int fd, int flags);

// On a TCP socket: keepalive after 60 s of silence, a probe every 10 s, 6 unanswered ones,
// and sent bytes left unacknowledged for 120 s, each ending the connection; so a caller who
// vanished is found within about two minutes.
void KeepTcpLineAlive(int fd);

// The far end of a TCP socket as "192.0.2.7:51234" or "[2001:db8::7]:51234"; empty for
// anything else.
std::string TcpPeerAddress(int fd);

}  // namespace vellorim
