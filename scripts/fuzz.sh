#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a fixed number of seconds, starting from its
# seed corpus (fuzz/corpus/<target>/). Fails on any crash or sanitizer report.
#
# Targets run side by side, JOBS at a time (default: one per core, as far as memory holds one
# per 2 GB, each target's limit): each still gets its full time, and thirty targets one after
# another took ten minutes of one core.
set -euo pipefail
build="${1:?usage: fuzz.sh BUILD_DIR SECONDS [JOBS]}"
seconds="${2:?usage: fuzz.sh BUILD_DIR SECONDS [JOBS]}"
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -n "${3:-}" ]; then
  jobs="$3"
else
  mem_kb="$(awk '/^MemTotal:/ {print $2}' /proc/meminfo)"
  jobs=$(( mem_kb / (2048 * 1024) ))
  if [ "$jobs" -gt "$(nproc)" ]; then jobs="$(nproc)"; fi
fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi

shopt -s nullglob
targets=()
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] && targets+=("$exe")
done
if [ "${#targets[@]}" -eq 0 ]; then
  echo "fuzz: no targets in $build/fuzz" >&2
  exit 1
fi

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

# One target: its log and its exit status land in the results folder.
run_one() {
  local exe="$1" name work
  name="$(basename "$exe")"
  work="$(mktemp -d)"
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$work/"; fi
  local status=0
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" \
    > "$results/$name.log" 2>&1 || status=$?
  echo "$status" > "$results/$name.status"
  rm -rf "$work"
}

echo "fuzz: ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
running=0
for exe in "${targets[@]}"; do
  run_one "$exe" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=0
for exe in "${targets[@]}"; do
  name="$(basename "$exe")"
  status="$(cat "$results/$name.status" 2>/dev/null || echo missing)"
  if [ "$status" != "0" ]; then
    echo "fuzz: $name failed (exit $status)"
    tail -n 60 "$results/$name.log" 2>/dev/null || true
    failed=$((failed + 1))
    continue
  fi
  # The last status line: runs, coverage counters and features reached.
  echo "fuzz: $name $(grep -E "^#[0-9]+" "$results/$name.log" | tail -n 1 || true)"
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: $failed of ${#targets[@]} targets failed" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran clean"
