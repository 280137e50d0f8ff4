#!/bin/bash
# End-to-end checks of the real program under Xvfb.
# Usage: run.sh PATH_TO_VEXTORA SOURCE_DIR PATH_TO_SCREEN_TEXT PATH_TO_SOUND_CHECK
set -u
BIN=$(readlink -f "$1")
SRC=$(readlink -f "$2")
SCREEN_TEXT=$(readlink -f "$3")
SOUND_CHECK=$(readlink -f "$4")
HERE=$(dirname "$(readlink -f "$0")")
. "$HERE/lib.sh"

for tool in Xvfb xdotool xset import convert xdpyinfo perl; do
   command -v "$tool" >/dev/null || fail "$tool is not installed"
done
# The X libraries keep allocations until exit; leak reports are for the
# headless tests, not for the real program under X.
export ASAN_OPTIONS=detect_leaks=0
E2E_TMP=$(mktemp -d)
trap cleanup EXIT
trap 'exit 1' INT TERM   # so that the cleanup runs then too
make_homes
start_xvfb

for scenario in "$HERE"/scenario_*.sh; do
   note "running $(basename "$scenario")"
   . "$scenario"
done
echo "e2e: all scenarios passed"
