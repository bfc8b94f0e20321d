#!/usr/bin/env bash
# Prints what a build cost, from Ninja's log in its folder: the number of compiled units, their
# summed compiler time, and the slowest of them. What a change adds shows here before it shows
# in the test command's wall time. A folder configured with -DCAIRN_MEASURE_UNITS=ON also logs
# each unit's peak memory (unit_costs.tsv), and then the largest units in memory follow.
#   bash scripts/build-report.sh [BUILD_FOLDER] [HOW_MANY]   (default build/ci, 25)
set -euo pipefail
dir="${1:-build/ci}"
count="${2:-25}"
log="$dir/.ninja_log"
if [ ! -f "$log" ]; then
  echo "build-report: no Ninja log at $log (build that folder first)" >&2
  exit 1
fi
# A folder built more than once logs an output again each time: the last entry is the build
# that made what is there now.
entries="$(awk '/^#/ { next } NF >= 4 { ms[$4] = $2 - $1 } END { for (o in ms) print ms[o] "\t" o }' "$log")"
units="$(printf '%s\n' "$entries" | awk -F'\t' '$2 ~ /\.o$/ { n++; t += $1 } END { printf "%d units, %.0f s of compiler time", n, t / 1000 }')"
echo "$dir: $units; the slowest:"
printf '%s\n' "$entries" | awk -F'\t' '$2 ~ /\.o$/' | sort -rn | head -n "$count" |
  awk -F'\t' '{ printf "%7.1f s  %s\n", $1 / 1000, $2 }'
costs="$dir/unit_costs.tsv"
if [ -f "$costs" ]; then
  # As in Ninja's log, the last line of a unit is the compile that made it.
  sizes="$(awk -F'\t' 'NF >= 3 { mib[$3] = $1 } END { for (o in mib) print mib[o] "\t" o }' "$costs")"
  over="$(printf '%s\n' "$sizes" | awk -F'\t' '$1 * 1048576 > 1.5e9 { n++ } END { print n + 0 }')"
  echo "the largest in memory ($over over 1.5 GB; a unit the cache served shows the cache's own):"
  printf '%s\n' "$sizes" | sort -rn | head -n "$count" | awk -F'\t' '{ printf "%7d MiB  %s\n", $1, $2 }'
fi
