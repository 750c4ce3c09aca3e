#!/bin/sh
# CPU time the door uses while it waits at the date prompt, over 10 seconds, in two calls:
# a local call on a terminal (tmux) and a FOSSIL call on a pipe pair as standard input and
# output. Run by hand after `make build`:  bench/idle_cpu.sh [seconds]
set -eu
seconds=${1:-10}
door=$(cd "$(dirname "$0")/.." && pwd)/build/vellorim
work=$(mktemp -d)
server=vellorim-bench-$$
trap 'tmux -L "$server" kill-server 2>/dev/null || true; [ -n "${holder:-}" ] && kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT

crlf() { printf '%s\r\n' "$@"; }
door_sys() { crlf "$1" 19200 8 "" 19200 "" "" "" "" "Idle Caller" "" "" "" "" 10 "" "" "" 60 GR 0; }

# utime + stime of a process, in clock ticks
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
measure() {
  before=$(ticks "$1"); sleep "$seconds"; after=$(ticks "$1")
  awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v what="$2" \
    'BEGIN { printf "%-34s %.2f s CPU in %d s\n", what, t / hz, s }'
}
wait_for_door() {
  for _ in $(seq 50); do pid=$(pgrep -n -f "^$door\$" -P "$1" 2>/dev/null || true); [ -n "$pid" ] && break; sleep 0.1; done
  sleep 0.5  # let it reach the prompt
}

mkdir "$work/local" "$work/fossil"
crlf "BBSNAME=Bench" > "$work/local/MIRALCON.CFG"
door_sys "COM0:" > "$work/local/DOOR.SYS"
tmux -L "$server" -f /dev/null new-session -d -x 80 -y 25 -c "$work/local" "$door; sleep 600"
pane=$(tmux -L "$server" display-message -p '#{pane_pid}')
wait_for_door "$pane"
measure "$pid" "local call on a terminal:"

crlf "BBSNAME=Bench" "FOSSIL=YES" > "$work/fossil/MIRALCON.CFG"
door_sys "COM1:" > "$work/fossil/DOOR.SYS"
mkfifo "$work/to_door" "$work/from_door"
# The caller's side: keeps both pipes open and reads what the door sends.
sh -c 'exec 3>"$1"; cat "$2" >/dev/null' holder "$work/to_door" "$work/from_door" &
holder=$!
(cd "$work/fossil" && WCPORTID=1 WCIRQID=0 exec setsid "$door" <"$work/to_door" >"$work/from_door") &
pid=$!
sleep 0.5
[ "$(readlink "/proc/$pid/exe")" = "$door" ] || { echo "the FOSSIL call did not start" >&2; exit 1; }
measure "$pid" "FOSSIL call on a pipe pair:"
kill -TERM "$pid"
