#!/usr/bin/env bash
# Checks the manual's links, then builds and runs every test: the normal build (warnings are
# errors; the window's tests under a virtual display), the benchmarks compiled and run once as a
# smoke check, the sanitizer build (clang) with its tests and then its fuzz targets for a short
# fixed time, and the tests of thread hand-offs under ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
jobs="${CAIRN_JOBS:-$(nproc)}"
# Compilers run at most one per 2 GB of memory: the heaviest units peak at 1.2 GB with g++ and
# 1.1 GB with clang's sanitizer build, links beside them take more, and more at once than memory
# holds gets them killed.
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
# Runs a stage's tests. A test that fails is run once more on its own: a second failure stops
# the run; one that passes only then is named under "flaky", since a test that depends on how
# busy the machine is is a fault to mend, just not one that should hide the other results.
run_tests() {
  local dir="$1"
  shift
  if ctest "$@"; then return 0; fi
  local failed
  failed="$(cat "$dir/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true)"
  echo "== some tests failed; each runs once more on its own"
  ctest "$@" --rerun-failed -j 1 --output-on-failure || return 1
  echo "== flaky (failed, then passed on their own):"
  echo "$failed"
}

# The manual's relative links and the code paths it names must resolve: a dead one stops the run
# here, before the builds, with its file and line.
stage "manual links"
python3 scripts/check-links.py --self-test
python3 scripts/check-links.py

stage "normal build"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$build_jobs"
# The window's tests (label "display") run once, under a virtual display of their own, so they
# never skip here. Their picture of the window is kept in build/window_pictures/, which outlives
# the build folder removed after the benchmarks.
run_tests build/ci --preset ci -j "$jobs" --label-exclude display
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" ctest --preset ci --label-regex display
# The built game as a person starts it: the bot's road in the window under a virtual display as
# far as the Driftwood Isle, ashore (about 35 s), where the bot quits the game by the exit
# question's yes (exit 0). The time-out of 600 s only catches a hang: a slow or loaded machine
# may take several times the usual run, and no check here depends on the machine's speed.
# Then headless on the data folder that run left away from home, played on to its end: home
# first, then its trip and home.
played=$(mktemp -d)
set +e
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  timeout -s KILL 600 build/ci/app/cairn --window --bot --bot-quit-before "clear the screen on the quest island" \
  --data-dir "$played" >"$played/window.txt" 2>&1
status=$?
set -e
if [ "$status" -ne 0 ] || ! grep -q "^bot: quit by the exit question: done by the application's quit" "$played/window.txt"; then
  tail -n 40 "$played/window.txt"
  echo "cairn --window --bot: exit $status"
  exit 1
fi
if ! build/ci/app/cairn --data-dir "$played" >"$played/headless.txt" 2>&1 ||
  ! grep -q "^bot: .*the game stands on driftwood_isle_scene: home first" "$played/headless.txt"; then
  tail -n 40 "$played/headless.txt"
  echo "cairn on the folder the window run left away from home: failed"
  exit 1
fi
rm -rf "$played"
mkdir -p build/window_pictures
for picture in build/ci/window_pictures/*.png; do
  if [ -e "$picture" ]; then
    cp "$picture" build/window_pictures/
    echo "window picture: $root/build/window_pictures/$(basename "$picture")"
  fi
done

stage "benchmarks (smoke run)"
build/ci/bench/cairn_bench --benchmark_min_time=0.001 >/dev/null
# The normal run's times of each test order the sanitizer runs: the longest start first, so the
# run does not end waiting on a long test that happened to start last.
costs=build/ctest-costs.txt
cp build/ci/Testing/Temporary/CTestCostData.txt "$costs" 2>/dev/null || rm -f "$costs"
done_with build/ci
with_costs() {
  if [ -f "$costs" ]; then
    mkdir -p "$1/Testing/Temporary"
    cp "$costs" "$1/Testing/Temporary/CTestCostData.txt"
  fi
}

# One clang tree serves the sanitizer tests and the fuzz targets: its libraries carry the
# fuzzer's coverage instrumentation, which the tests run unharmed, so the layers build once.
stage "sanitizer build (tests and fuzz targets)"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$build_jobs"
with_costs build/asan
# The bot's whole road (about 10,000 frames) and the built cairn's runs of it take minutes each
# under the sanitizers, past the tests' time-out, and so do the pets' stretch (played after the
# home's) and the killed runs with their restarts: there the sanitizer build plays the road's
# other stretches, each in a test of its own, and the normal build plays them all.
whole_road='^(BotRoadTest\.TheWholeRoad|BotPetsTest\.TheBotBuildsThePen|HeadlessGameLoopTest\.(AGameKilledAtAnyMoment|AWholeRoad|AContinuedGame)|CairnApp\.(Finds|Settings|Plays|AServerThatLost|SignsIn|AHeadlessRun))'
# The layout check's cases run in all sixteen languages in the normal build; under the
# sanitizers, one language for each face the text engine lays out (English, Japanese, Korean,
# Thai, Hindi) walks every path of its code at a third of the cost.
other_languages='^EveryLanguage/LayoutBootTest\..*/(es|pt|ru|it|fr|pl|zh_CN|zh_TW|vi|id|tr)( |$)'
run_tests build/asan --preset asan -j "$jobs" -E "$whole_road|$other_languages"
stage "fuzz targets"
bash scripts/fuzz.sh build/asan 20 "$fuzz_jobs"
done_with build/asan

stage "thread sanitizer build (the tests of hand-offs between threads)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$build_jobs"
with_costs build/tsan
run_tests build/tsan --preset tsan -j "$jobs"
done_with build/tsan

echo "== all tests passed in $((SECONDS / 60)) min $((SECONDS % 60)) s"
