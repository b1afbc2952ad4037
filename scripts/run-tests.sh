#!/usr/bin/env bash
# Runs every test of the tree from a fresh Debian 12 machine:
#   install packages, build both presets, unit tests natively and under Wine,
#   the end-to-end suites on a private virtual display, a bounded fuzz run, and the release
#   packages of both targets (built, installed and started, never powering off).
# Usage: scripts/run-tests.sh            (everything)
#        ORV_SKIP_FUZZ=1 scripts/run-tests.sh
#        ORV_SKIP_PACKAGES=1 scripts/run-tests.sh   (no release builds and package tests)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
# shellcheck source=lib/xvfb.sh
. scripts/lib/xvfb.sh

bash scripts/install-deps.sh

jobs=${ORV_JOBS:-$(nproc)}
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
# No test may start a program that can really switch the machine off.
bash scripts/check-no-real-poweroff.sh build/linux/out build/windows/out

cleanup() {
  bash scripts/wine-stop.sh || true
  orv_stop_xvfb
}
trap cleanup EXIT

orv_start_xvfb
echo "virtual display $DISPLAY"
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
bash scripts/wine-setup.sh

status=0
ctest --preset linux || status=1
ctest --preset windows || status=1

if [ -x tests/e2e/run.sh ]; then
  tests/e2e/run.sh || status=1
fi

if [ -z "${ORV_SKIP_FUZZ:-}" ] && [ -x fuzz/run.sh ]; then
  fuzz/run.sh || status=1
fi

# The release packages: built by their workflows (real power-off, no tests), so a release cannot
# rot; their tests install and start them with no power-off hour set.
if [ -z "${ORV_SKIP_PACKAGES:-}" ]; then
  if cmake --workflow --preset release-linux && cmake --workflow --preset release-windows; then
    tests/package/run.sh || status=1
  else
    echo "release packaging failed" >&2
    status=1
  fi
fi

if [ "$status" -eq 0 ]; then
  echo "all test stages passed"
else
  echo "some test stage failed" >&2
fi
exit "$status"
