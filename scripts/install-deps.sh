#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the demo and the benchmarks need.
# Idempotent: packages already present are skipped quickly.
set -euo pipefail

packages=(
  # build, both targets
  cmake ninja-build g++ pkg-config g++-mingw-w64-x86-64-posix mingw-w64-tools
  googletest libgtk-3-dev libmpv-dev libx11-dev libxdamage-dev
  # real key presses and clicks in the GTK window-layer tests (XTest)
  libxtst-dev
  # fuzzing
  clang libclang-rt-14-dev
  # running and testing: virtual display, Wine, key presses, screenshots, clips
  xvfb x11-apps x11-utils xdotool wine wine64 imagemagick ffmpeg mpv
  fonts-wqy-microhei desktop-file-utils
  # the end-to-end suite: its runner and the X client it drives the display with
  python3-pytest python3-xlib
  # media for the Windows build under Wine (winegstreamer)
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav
  # MQTT: the client library and JSON on Linux (JSON headers also for the Windows build), the
  # broker and its clients for the tests, openssl for the test CA; perl builds OpenSSL for
  # Windows from Debian's source package (scripts/build-mqtt-win.sh)
  libmosquitto-dev libssl-dev nlohmann-json3-dev mosquitto mosquitto-clients openssl perl make
  # release packages: the Windows installer (makensis); the .deb's library dependencies
  # (CPack runs dpkg-shlibdeps on the ELF files that `file` finds)
  nsis dpkg-dev file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

# Debian's mosquitto package starts a system broker on port 1883. The tests start their own
# brokers on other loopback ports; a system broker only gets in the way, so it goes when we
# are the ones who installed it.
if printf '%s\n' "${missing[@]}" | grep -qx mosquitto; then
  if [ -d /run/systemd/system ]; then
    $SUDO systemctl disable --now mosquitto.service >/dev/null 2>&1 || true
  elif [ -x /etc/init.d/mosquitto ]; then
    $SUDO invoke-rc.d mosquitto stop >/dev/null 2>&1 || true
    $SUDO update-rc.d mosquitto disable >/dev/null 2>&1 || true
  fi
fi
