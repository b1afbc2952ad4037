#!/usr/bin/env bash
# Prepares the private Wine prefix used by the Windows tests, once per run, on $DISPLAY:
# a persistent wineserver, wineboot with its output away from ctest's pipes, a null
# sound device, unmanaged X11 windows, no crash dialog, a CJK fallback for the dialog
# fonts, and two clip shares (a network drive and a UNC path). Prints the wineserver's
# state; scripts/wine-stop.sh ends it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/windows/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
: "${DISPLAY:?wine-setup needs an X display (DISPLAY)}"
mkdir -p "$WINEPREFIX"

# A private HOME keeps the null ALSA device out of the user's own configuration.
export HOME="$WINEPREFIX/home"
mkdir -p "$HOME"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$HOME/.asoundrc"

# Refused (exit 2) when a wineserver already serves the prefix: that one is kept.
wineserver -p || echo "a wineserver already serves $WINEPREFIX"
# Wine's background services inherit the first wine call's stdout/stderr: send them away
# before any test runs, or ctest waits on the pipe.
timeout -s KILL 180 wineboot -i >/dev/null 2>&1 </dev/null || true

reg() { timeout -s KILL 60 wine reg add "$@" /f >/dev/null 2>&1 </dev/null; }
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
for face in Tahoma "Microsoft Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2"; do
  reg "$link" /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei'
done
# Clip shares as a museum's screens reach them: N: is a drive Wine reports as a network drive,
# and \\orvanta-test\clips a UNC share (Wine looks UNC paths up under dosdevices/unc). Both lead
# to folders of the prefix the end-to-end scenarios fill, empty and take away.
mkdir -p "$WINEPREFIX/shares/n" "$WINEPREFIX/shares/clips" "$WINEPREFIX/dosdevices/unc/orvanta-test"
ln -sfn "$WINEPREFIX/shares/n" "$WINEPREFIX/dosdevices/n:"
ln -sfn "$WINEPREFIX/shares/clips" "$WINEPREFIX/dosdevices/unc/orvanta-test/clips"
reg 'HKLM\Software\Wine\Drives' /v 'n:' /t REG_SZ /d network
# Wine reads the drives' types when its services start: the prefix's programs end and its
# wineserver starts again, which also writes the registry to the disk.
timeout -s KILL 60 wineserver -k || true
timeout -s KILL 60 wineserver -w || true
wineserver -p || echo "a wineserver already serves $WINEPREFIX"
# The services start again with the next wine call and inherit its output: this one's goes
# away, not a test's (ctest would wait on the pipe they hold).
timeout -s KILL 120 wineboot >/dev/null 2>&1 </dev/null || true
# A new prefix's registry reaches the disk when the wineserver saves it, which on a busy machine
# can come after wineboot returns; the test wrapper looks for it.
for _ in $(seq 1 240); do
  [ -f "$WINEPREFIX/system.reg" ] && break
  sleep 0.5
done
echo "wine prefix ready: $WINEPREFIX"
