#!/usr/bin/env bash
# Runs one Windows executable under Wine for ctest: private prefix, quiet, bounded in time.
# The prefix and the display are prepared once per run by scripts/wine-setup.sh.
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/windows/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine-run: no Wine prefix at $WINEPREFIX; run scripts/wine-setup.sh first" >&2
  exit 1
fi
export HOME="$WINEPREFIX/home"
exec timeout -s KILL "${ORV_WINE_TIMEOUT:-240}" wine "$@"
