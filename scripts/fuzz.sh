#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a fixed number of seconds, starting from its
# seed corpus (fuzz/corpus/<target>/). Fails on any crash or sanitizer report.
set -euo pipefail
build="${1:?usage: fuzz.sh BUILD_DIR SECONDS}"
seconds="${2:?usage: fuzz.sh BUILD_DIR SECONDS}"
root="$(cd "$(dirname "$0")/.." && pwd)"
shopt -s nullglob
ran=0
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name="$(basename "$exe")"
  work="$(mktemp -d)"
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$work/"; fi
  echo "fuzz: $name for ${seconds}s"
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "$work" \
    > "$work.log" 2>&1 || { tail -n 60 "$work.log"; rm -rf "$work" "$work.log"; exit 1; }
  # The last status line: runs, coverage counters and features reached.
  grep -E "^#[0-9]+" "$work.log" | tail -n 1 || true
  rm -rf "$work" "$work.log"
  ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
  echo "fuzz: no targets in $build/fuzz" >&2
  exit 1
fi
echo "fuzz: $ran targets ran clean"
