#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer) and runs every fuzz target for a bounded time,
# starting from its committed seed corpus. Exits non-zero when a target crashes or fails a
# check; the input that did it is kept under the build folder's artifacts/.
#   ORV_FUZZ_SECONDS    total time shared by the targets (default 60)
#   ORV_FUZZ_BUILD_DIR  build folder (default build/fuzz)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

total=${ORV_FUZZ_SECONDS:-60}
build=${ORV_FUZZ_BUILD_DIR:-$here/build/fuzz}
jobs=${ORV_JOBS:-$(nproc)}

cmake --preset fuzz -B "$build" >/dev/null
list="$build/fuzz/fuzz_targets.txt"
mapfile -t targets < <(grep -v '^$' "$list")
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets in $list" >&2
  exit 1
fi
# Only the fuzz targets and what they link: the rest of the preset is not needed here.
names=()
for line in "${targets[@]}"; do names+=("$(basename "${line%% *}")"); done
cmake --build "$build" -j "$jobs" --target "${names[@]}"
per=$(( total / ${#targets[@]} ))
[ "$per" -ge 5 ] || per=5

status=0
for line in "${targets[@]}"; do
  read -r exe seeds <<<"$line"
  name=$(basename "$exe")
  # New inputs go to a scratch corpus, so the committed seeds stay as they are.
  work="$build/fuzz/corpus-work/$name"
  artifacts="$build/fuzz/artifacts/$name/"
  mkdir -p "$work" "$artifacts"
  echo "fuzz: $name for ${per}s"
  if ! "$exe" -max_total_time="$per" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$artifacts" "$work" "$seeds" \
      >"$build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name FAILED; input kept in $artifacts" >&2
    tail -n 40 "$build/fuzz/$name.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz/$name.log" || true
  fi
done
exit "$status"
