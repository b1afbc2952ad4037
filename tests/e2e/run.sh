#!/usr/bin/env bash
# The end-to-end suites: the real program of both targets on the virtual display that
# scripts/run-tests.sh started (DISPLAY), Windows under the Wine prefix it prepared.
# Screenshots of the dialogs and of playback are kept in build/e2e-artifacts.
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
: "${DISPLAY:?the e2e suites need an X display}"
artifacts="$here/build/e2e-artifacts"
rm -rf "$artifacts"
status=0
python3 "$here/tests/e2e/run_e2e.py" --target linux --ship-dir "$here/build/linux/out" \
  --artifacts "$artifacts" --clip-cache "$here/build/e2e-clips" || status=1
export WINEPREFIX=${WINEPREFIX:-$here/build/windows/wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="$WINEPREFIX/home"
python3 "$here/tests/e2e/run_e2e.py" --target windows --ship-dir "$here/build/windows/out" \
  --artifacts "$artifacts" --clip-cache "$here/build/e2e-clips" || status=1
exit $status
