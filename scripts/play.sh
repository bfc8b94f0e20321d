#!/usr/bin/env bash
# Builds the game and runs it headless. Extra arguments go to cairn (see cairn --help).
# The game has a build folder of its own (build/play), so it never changes what the by-hand
# build in build/default holds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset play >/dev/null
cmake --build --preset play
exec ./build/play/app/cairn "$@"
