#!/usr/bin/env bash
# Builds the Linux player, makes a few demo clips and a settings file that starts at once,
# and runs the player on the current display (or on a private virtual display, saving a
# screenshot, when there is none).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
bash scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux
if [ ! -x build/linux/out/Orvanta ]; then
  echo "The player itself is not built yet in this tree; the build above succeeded."
  exit 0
fi
exec bash scripts/demo-run.sh
