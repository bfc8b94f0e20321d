#!/usr/bin/env bash
# Builds and runs every test: the normal build (warnings are errors; the window's tests under a
# virtual display), the benchmarks
# compiled and run once as a smoke check, the sanitizer build (clang) with its tests and then its
# fuzz targets for a short fixed time, and the tests of thread hand-offs under ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
jobs="${CAIRN_JOBS:-$(nproc)}"
# Compilers run at most one per 2 GB of memory: the heaviest units (those that see the whole
# command facade) peak at 1.8 GB with g++ and 1.6 GB with clang's sanitizer build, and more at
# once than memory holds gets them killed.
mem_kb="$(awk '/^MemTotal:/ {print $2}' /proc/meminfo)"
build_jobs=$(( mem_kb / (2048 * 1024) ))
if [ "$build_jobs" -lt 1 ]; then build_jobs=1; fi
if [ "$build_jobs" -gt "$jobs" ]; then build_jobs="$jobs"; fi
# A fuzz target may grow to its 2 GB limit, so no more run side by side than memory holds.
fuzz_jobs=$(( mem_kb / (2048 * 1024) ))
if [ "$fuzz_jobs" -lt 1 ]; then fuzz_jobs=1; fi
if [ "$fuzz_jobs" -gt "$jobs" ]; then fuzz_jobs="$jobs"; fi
# Each build folder is removed once its stage has passed, so the disk holds one at a time (each
# is several gigabytes); CAIRN_KEEP_BUILDS=1 keeps them for a look afterwards.
done_with() {
  if [ "${CAIRN_KEEP_BUILDS:-0}" != "1" ]; then rm -rf "$1"; fi
}
# Each stage's start, and at the end the whole run's wall time: what a change costs shows here.
stage() { echo "== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }
# Tests leave cores idle (the headless game waits out its frames, the last long tests run alone),
# so the next build runs beside them at a lower priority: it takes what the tests leave and the
# tests run as if alone. Beside the sanitizer tests, whose processes are large, it runs fewer
# compilers, so both fit in memory.
beside_jobs=$(( (mem_kb - 6 * 1024 * 1024) / (2048 * 1024) ))
if [ "$beside_jobs" -lt 1 ]; then beside_jobs=1; fi
if [ "$beside_jobs" -gt "$build_jobs" ]; then beside_jobs="$build_jobs"; fi
build_beside() { nice -n 19 cmake --build --preset "$1" -j "$2"; }
# A stage run in the background writes to its own log, shown whole once it is waited for, so the
# output reads in order; its failure fails the run there. A run that stops early takes its
# background stages down with it.
background=()
stop_tree() {
  local child
  for child in $(pgrep -P "$1" || true); do stop_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
trap 'for pid in "${background[@]}"; do stop_tree "$pid"; done' EXIT
wait_for() {
  local pid="$1" log="$2" status=0
  wait "$pid" || status=$?
  cat "$log"
  rm -f "$log"
  if [ "$status" -ne 0 ]; then
    echo "== failed: see above" >&2
    exit "$status"
  fi
}

stage "normal build"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$build_jobs"
# The normal build's tests, the window's tests and the benchmarks' smoke run, beside the
# sanitizer build.
# The window's tests (label "display") run once, under a virtual display of their own, so they
# never skip here. Their picture of the window is kept in build/window_pictures/, which outlives
# the build folder removed after these tests.
# The normal run's times of each test order the sanitizer runs: the longest start first, so the
# run does not end waiting on a long test that happened to start last.
costs=build/ctest-costs.txt
normal_log=build/normal-tests.log
(
  stage "normal tests, the window's tests and the benchmarks' smoke run (beside the sanitizer build)"
  ctest --preset ci -j "$jobs" --label-exclude display
  xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" ctest --preset ci --label-regex display
  mkdir -p build/window_pictures
  for picture in build/ci/window_pictures/*.png; do
    if [ -e "$picture" ]; then
      cp "$picture" build/window_pictures/
      echo "window picture: $root/build/window_pictures/$(basename "$picture")"
    fi
  done
  build/ci/bench/cairn_bench --benchmark_min_time=0.001 >/dev/null
  cp build/ci/Testing/Temporary/CTestCostData.txt "$costs" 2>/dev/null || rm -f "$costs"
  stage "normal tests passed"
) > "$normal_log" 2>&1 &
normal_tests=$!
background+=("$normal_tests")

# One clang tree serves the sanitizer tests and the fuzz targets: its libraries carry the
# fuzzer's coverage instrumentation, which the tests run unharmed, so the layers build once.
stage "sanitizer build (tests and fuzz targets)"
cmake --preset asan >/dev/null
build_beside asan "$build_jobs"
wait_for "$normal_tests" "$normal_log"
done_with build/ci
with_costs() {
  if [ -f "$costs" ]; then
    mkdir -p "$1/Testing/Temporary"
    cp "$costs" "$1/Testing/Temporary/CTestCostData.txt"
  fi
}

# The thread sanitizer's build beside the sanitizer tests.
tsan_log=build/tsan-build.log
(
  stage "thread sanitizer build (the tests of hand-offs between threads; beside the sanitizer tests)"
  cmake --preset tsan >/dev/null
  build_beside tsan "$beside_jobs"
) > "$tsan_log" 2>&1 &
tsan_build=$!
background+=("$tsan_build")
stage "sanitizer tests"
with_costs build/asan
ctest --preset asan -j "$jobs"
wait_for "$tsan_build" "$tsan_log"
stage "thread sanitizer tests"
with_costs build/tsan
ctest --preset tsan -j "$jobs"
done_with build/tsan
stage "fuzz targets"
bash scripts/fuzz.sh build/asan 20 "$fuzz_jobs"
done_with build/asan

echo "== all tests passed in $((SECONDS / 60)) min $((SECONDS % 60)) s"
