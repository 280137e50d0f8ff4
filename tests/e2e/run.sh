#!/bin/bash
# End-to-end checks of the real program under Xvfb: every scenario in turn,
# in one set-up. A scenario can also be executed on its own, with the same
# arguments.
# Usage: run.sh PATH_TO_VEXTORA SOURCE_DIR PATH_TO_SCREEN_TEXT PATH_TO_SOUND_CHECK
set -u
HERE=$(dirname "$(readlink -f "$0")")
. "$HERE/lib.sh"
e2e_setup "$@"

for scenario in "$HERE"/scenario_*.sh; do
   note "running $(basename "$scenario")"
   . "$scenario"
done
echo "e2e: all scenarios passed"
