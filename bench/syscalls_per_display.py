#!/usr/bin/env python3
"""System calls and writes the door makes per display on a pseudo-terminal line.

Runs two calls under `strace -c` (needs strace and python3), one with no display and one
with ten displays of the same date (about 13 KB each), and prints the difference per display.
Run by hand after `make build`:  bench/syscalls_per_display.py [path/to/vellorim]
"""
import os
import re
import select
import subprocess
import sys
import tempfile
import time

DOOR = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'build', 'vellorim')
DISPLAYS = 10


def door_directory():
    directory = tempfile.mkdtemp()
    lines = {1: 'COM1:', 2: '19200', 3: '8', 5: '19200', 10: 'Anna Smith', 15: '50', 19: '60', 20: 'GR', 21: '0'}
    files = {
        'MIRALCON.CFG': 'BBSNAME=Bench\r\n',
        'DOOR.SYS': ''.join(lines.get(i, '') + '\r\n' for i in range(1, 53)),
        'MIRAL.JUL': ''.join('%s0704%d %s\r\n' % (c, 1700 + i, 'y' * 60) for c in 'BDHIS' for i in range(30)),
    }
    for name, text in files.items():
        with open(os.path.join(directory, name), 'wb') as f:
            f.write(text.encode('latin1'))
    return directory


def counts(displays):
    caller, line = os.openpty()
    env = dict(os.environ, WCPORTID='1', WCIRQID='4', VELLORIM_COM1=os.ttyname(line))
    report = tempfile.mktemp()
    door = subprocess.Popen(['strace', '-f', '-c', '-o', report, DOOR], cwd=door_directory(), env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, start_new_session=True)
    received = b''

    def until(text, start):
        nonlocal received
        deadline = time.time() + 10
        while received.find(text, start) < 0 and time.time() < deadline:
            if select.select([caller], [], [], 0.1)[0]:
                received += os.read(caller, 65536)

    until(b'quit: ', 0)
    for _ in range(displays):
        mark = len(received)
        os.write(caller, b'7/4\r')
        until(b'quit: ', mark)
    mark = len(received)
    os.write(caller, b'\r')
    until(b'Returning to main menu.', mark)
    door.wait(timeout=10)
    result = {}
    for row in open(report):
        fields = row.split()
        if len(fields) >= 5 and re.fullmatch(r'\d+', fields[3]):
            result[fields[-1]] = int(fields[3])
    os.close(caller)
    return result


none, ten = counts(0), counts(DISPLAYS)
for name in ('write', 'poll', 'read', 'ioctl', 'total'):
    print('%-6s per display: %.1f' % (name, (ten.get(name, 0) - none.get(name, 0)) / DISPLAYS))
