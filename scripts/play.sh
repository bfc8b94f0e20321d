#!/usr/bin/env bash
# Builds the game and runs it headless. Extra arguments go to cairn (see cairn --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset default -DCAIRN_BUILD_TESTS=OFF -DCAIRN_BUILD_BENCH=OFF >/dev/null
cmake --build --preset default --target cairn
exec ./build/default/app/cairn "$@"
