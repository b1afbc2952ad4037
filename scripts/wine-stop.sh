#!/usr/bin/env bash
# Ends the wineserver of our private prefix (and with it the Wine processes it serves).
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/windows/wineprefix}
[ -d "$WINEPREFIX" ] || exit 0
timeout -s KILL 20 wineserver -k 2>/dev/null || true
timeout -s KILL 20 wineserver -w 2>/dev/null || true
