#!/usr/bin/env bash
# Refuses a build that contains the real forced power-off, before anything starts its program.
# Usage: scripts/check-no-real-poweroff.sh DIR_OR_BINARY...
# A build configured with ORV_REAL_POWER_OFF=ON carries a marker string compiled into the
# program (src/app/real_power_off_marker.cpp); every file given, and every file under each
# folder given, is searched for it, so a program copied away from its folder is still found.
# Exit status: 0 no marker anywhere; 1 a file holds the marker (each such file is named);
# 2 usage error or a path that does not exist.
set -euo pipefail

marker=ORVANTA-BUILD-CONTAINS-REAL-POWER-OFF

if [ $# -eq 0 ]; then
  echo "usage: $0 DIR_OR_BINARY..." >&2
  exit 2
fi
found=0
for path in "$@"; do
  if [ ! -e "$path" ]; then
    echo "check-no-real-poweroff: $path does not exist" >&2
    exit 2
  fi
  # grep: 0 a match, 1 none, 2 trouble (an unreadable file counts as trouble, not as clean).
  set +e
  hits=$(grep -rlaF -- "$marker" "$path")
  rc=$?
  set -e
  if [ "$rc" -eq 0 ]; then
    while IFS= read -r file; do
      echo "check-no-real-poweroff: $file contains the real power-off (a release build)" >&2
    done <<<"$hits"
    found=1
  elif [ "$rc" -ne 1 ]; then
    echo "check-no-real-poweroff: could not read all of $path" >&2
    exit 2
  fi
done
exit "$found"
