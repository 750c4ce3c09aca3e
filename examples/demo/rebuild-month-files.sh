#!/bin/sh
# Rebuilds the demo's twelve month files MIRAL.JAN to MIRAL.DEC from the calendar data of
# Debian's calendar package (apt-get install calendar), whose licence is CALENDAR-COPYRIGHT.
# They were last built from calendar 12.1.8 (Debian 12). Run make build first.
#   examples/demo/rebuild-month-files.sh [CALENDAR-DIRECTORY]   (default /usr/share/calendar)
set -eu
demo=$(cd "$(dirname "$0")" && pwd)
calendars=${1:-/usr/share/calendar}
tool="$demo/../../build/vellorim-data"
[ -x "$tool" ] || { echo "no $tool: run make build first" >&2; exit 1; }
[ -r "$calendars/calendar.history" ] || { echo "no calendar data in $calendars: apt-get install calendar" >&2; exit 1; }
cd "$demo"
rm -f MIRAL.JAN MIRAL.FEB MIRAL.MAR MIRAL.APR MIRAL.MAY MIRAL.JUN \
      MIRAL.JUL MIRAL.AUG MIRAL.SEP MIRAL.OCT MIRAL.NOV MIRAL.DEC
"$tool" import --out . \
  "$calendars/calendar.birthday" "$calendars/calendar.christian" "$calendars/calendar.computer" \
  "$calendars/calendar.history" "$calendars/calendar.holiday" "$calendars/calendar.music" \
  "$calendars/calendar.pagan" "$calendars/calendar.usholiday"
