#!/usr/bin/env bash
# The end-to-end suite (pytest): the real program of both targets on the virtual display that
# scripts/run-tests.sh started (DISPLAY), Windows under the Wine prefix it prepared.
# Screenshots of the dialogs and of playback are kept in build/e2e-artifacts, the JUnit reports
# in build/e2e-linux.xml and build/e2e-windows.xml. Arguments go to pytest (e.g. -k NAME);
# ORV_E2E_TARGETS="linux" runs one target only.
# Debian's own interpreter on purpose: it is the one that sees python3-pytest and python3-xlib.
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
: "${DISPLAY:?the e2e suites need an X display}"
python=/usr/bin/python3
artifacts="$here/build/e2e-artifacts"
rm -rf "$artifacts"
mkdir -p "$here/build"
# Wide enough that the short summary at the end shows each failure's whole reason.
export COLUMNS=240

suite() {
  local target=$1
  shift
  "$python" -m pytest "$here/tests/e2e" -v --target "$target" --ship-dir "$here/build/$target/out" \
    --artifacts "$artifacts" --clip-cache "$here/build/e2e-clips" \
    --junitxml "$here/build/e2e-$target.xml" -o junit_suite_name="e2e-$target" "$@"
}

status=0
reports=()
for target in ${ORV_E2E_TARGETS:-linux windows}; do
  report="$here/build/e2e-$target.xml"
  rm -f "$report"
  reports+=("$report")
  if [ "$target" = windows ]; then
    (
      export WINEPREFIX=${WINEPREFIX:-$here/build/windows/wineprefix}
      export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
      export HOME="$WINEPREFIX/home"
      suite windows "$@"
    ) || status=1
  else
    suite "$target" "$@" || status=1
  fi
done
"$python" "$here/tests/e2e/junit_counts.py" "${reports[@]}" || status=1
exit $status
