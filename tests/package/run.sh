#!/usr/bin/env bash
# The release packages' tests, on the virtual display that scripts/run-tests.sh started
# (DISPLAY): the Linux packages of build/release-linux and the Windows ones of
# build/release-windows (under Wine, in a prefix of their own). Build them first with
#   cmake --workflow --preset release-linux && cmake --workflow --preset release-windows
# Usage: tests/package/run.sh [linux|windows]...   (both by default)
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
: "${DISPLAY:?the package tests need an X display}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(linux windows)
status=0
for target in "${targets[@]}"; do
  python3 "$here/tests/package/test_${target}_packages.py" || status=1
done
exit $status
