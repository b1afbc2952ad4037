#!/usr/bin/env bash
# Cross-builds the MQTT client library for the Windows target: OpenSSL (libcrypto, libssl) and
# libmosquitto with TLS and threading, both static, both from Debian's source packages of the
# release this machine runs (the same mosquitto release the Linux target links), with the
# mingw-w64 posix toolchain. Installs into a cache shared by every preset and does nothing when
# the cache already holds these versions built by this recipe.
#
# Usage: scripts/build-mqtt-win.sh [CACHE_DIR]      (default: build/third_party/win64)
# Result: CACHE_DIR/openssl/{include,lib}, CACHE_DIR/mosquitto/{include,lib},
#         CACHE_DIR/versions.cmake (what was built; read by cmake/OrvantaMqtt.cmake).
# Overrides: ORV_OPENSSL_DEB_VERSION, ORV_MOSQUITTO_DEB_VERSION (Debian versions), ORV_JOBS.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=lib/debian-source.sh
. "$here/scripts/lib/debian-source.sh"

cache=${1:-$here/build/third_party/win64}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
work=$(dirname "$cache")/src
logs=$(dirname "$cache")/logs
jobs=${ORV_JOBS:-2}
# Bump when the flags below change, so caches built the old way are rebuilt.
recipe=1
host=x86_64-w64-mingw32

openssl_deb=${ORV_OPENSSL_DEB_VERSION:-$(orv_debsrc_release_version libssl3 || true)}
mosquitto_deb=${ORV_MOSQUITTO_DEB_VERSION:-$(orv_debsrc_release_version libmosquitto1 || true)}
if [ -z "$openssl_deb" ] || [ -z "$mosquitto_deb" ]; then
  echo "build-mqtt-win: apt knows no libssl3/libmosquitto1 version (run apt-get update)" >&2
  exit 1
fi
key="recipe=$recipe openssl=$openssl_deb mosquitto=$mosquitto_deb"

# Two presets configuring at once wait for each other instead of building twice.
exec 9>"$cache/.lock"
flock 9

if [ -f "$cache/.stamp" ] && [ "$(cat "$cache/.stamp")" = "$key" ]; then
  exit 0
fi
for tool in $host-gcc-posix $host-ar $host-ranlib perl make cmake dpkg-source; do
  command -v "$tool" >/dev/null || { echo "build-mqtt-win: $tool missing: run scripts/install-deps.sh" >&2; exit 1; }
done
echo "build-mqtt-win: building $key into $cache (logs: $logs)"
rm -f "$cache/.stamp"
mkdir -p "$logs"
start=$(date +%s)

# Fetches and unpacks one source package; apt's and dpkg-source's chatter goes to a log.
fetch() {
  local log=$logs/fetch-$1.log dir
  if ! dir=$(orv_debsrc_fetch "$work" "$1" "$2" 2>"$log"); then
    echo "build-mqtt-win: fetching $1 $2 failed, end of $log:" >&2
    tail -n 20 "$log" >&2
    return 1
  fi
  echo "$dir"
}

# Runs a build step with its output in a log; shows the log's end when it fails.
step() {
  local log=$logs/$1.log
  shift
  if ! "$@" >"$log" 2>&1; then
    echo "build-mqtt-win: step failed, end of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
}

# --- OpenSSL: libcrypto and libssl only, static, no tests ----------------------------------
openssl_src=$(fetch openssl "$openssl_deb")
openssl_prefix=$cache/openssl
openssl_build=$work/openssl-build-$openssl_deb
rm -rf "$openssl_build" "$openssl_prefix"
mkdir -p "$openssl_build"
# CC is completed by the cross prefix: x86_64-w64-mingw32- + gcc-posix.
(cd "$openssl_build" &&
  step openssl-configure env CC=gcc-posix perl "$openssl_src/Configure" mingw64 \
    no-shared no-tests no-module --cross-compile-prefix=$host- \
    --prefix="$openssl_prefix" --libdir=lib &&
  step openssl-build make -j"$jobs" build_libs &&
  step openssl-install make install_dev)
echo "build-mqtt-win: OpenSSL $openssl_deb done after $(( $(date +%s) - start )) s"

# --- libmosquitto: the static client library only ------------------------------------------
mosquitto_src=$(fetch mosquitto "$mosquitto_deb")
mosquitto_prefix=$cache/mosquitto
mosquitto_build=$work/mosquitto-build-$mosquitto_deb
rm -rf "$mosquitto_build" "$mosquitto_prefix"
# Threading uses mingw-w64's winpthreads (the posix toolchain's pthread.h); the pthreads-win32
# paths mosquitto's CMake names for Windows only matter to the DLL, which is not built.
step mosquitto-configure cmake -S "$mosquitto_src" -B "$mosquitto_build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-mingw64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DWITH_STATIC_LIBRARIES=ON -DWITH_PIC=OFF \
  -DWITH_TLS=ON -DWITH_TLS_PSK=ON -DWITH_EC=ON -DWITH_THREADING=ON \
  -DWITH_SOCKS=ON -DWITH_SRV=OFF -DWITH_DLT=OFF -DWITH_CJSON=OFF -DWITH_BUNDLED_DEPS=ON \
  -DWITH_LIB_CPP=OFF -DWITH_CLIENTS=OFF -DWITH_BROKER=OFF -DWITH_APPS=OFF -DWITH_PLUGINS=OFF \
  -DDOCUMENTATION=OFF \
  -DOPENSSL_ROOT_DIR="$openssl_prefix" \
  -DOPENSSL_INCLUDE_DIR="$openssl_prefix/include" \
  -DOPENSSL_CRYPTO_LIBRARY="$openssl_prefix/lib/libcrypto.a" \
  -DOPENSSL_SSL_LIBRARY="$openssl_prefix/lib/libssl.a" \
  -DLIB_EAY="$openssl_prefix/lib/libcrypto.a" -DSSL_EAY="$openssl_prefix/lib/libssl.a"
step mosquitto-build cmake --build "$mosquitto_build" --target libmosquitto_static -j "$jobs"
mkdir -p "$mosquitto_prefix/include" "$mosquitto_prefix/lib"
cp "$mosquitto_src/include/mosquitto.h" "$mosquitto_src/include/mqtt_protocol.h" "$mosquitto_prefix/include/"
cp "$mosquitto_build/lib/libmosquitto_static.a" "$mosquitto_prefix/lib/libmosquitto.a"
cp "$mosquitto_src/LICENSE.txt" "$mosquitto_prefix/LICENSE.txt"
cp "$openssl_src/LICENSE.txt" "$openssl_prefix/LICENSE.txt"

cat > "$cache/versions.cmake" <<EOF
# Written by scripts/build-mqtt-win.sh: the Debian source packages this cache was built from.
set(ORV_WIN_OPENSSL_DEB_VERSION "$openssl_deb")
set(ORV_WIN_OPENSSL_VERSION "$(cat "$openssl_src/.upstream-version")")
set(ORV_WIN_MOSQUITTO_DEB_VERSION "$mosquitto_deb")
set(ORV_WIN_MOSQUITTO_VERSION "$(cat "$mosquitto_src/.upstream-version")")
EOF
echo "$key" > "$cache/.stamp"
echo "build-mqtt-win: done in $(( $(date +%s) - start )) s"
