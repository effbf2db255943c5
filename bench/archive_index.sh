#!/usr/bin/env bash
# Images inside zips against the same images unpacked (whole processes): index from scratch of
# COUNT images each in a zip of its own against COUNT plain images (target: at most 1.5 times),
# and ls of one image inside a zip against the plain image (target: at most 1.5 times). Each
# figure is the best wall time of RUNS runs.
# Usage: bench/archive_index.sh BUILD_DIR [COUNT] [RUNS]
#   BUILD_DIR  a build folder holding src/cli/korvel-cli and bench/make_collection (Release)
set -euo pipefail
build="${1:?usage: bench/archive_index.sh BUILD_DIR [COUNT] [RUNS]}"
count="${2:-5000}"
runs="${3:-3}"
cli="$build/src/cli/korvel-cli"
make="$build/bench/make_collection"
[ -x "$cli" ] && [ -x "$make" ] || { echo "no korvel-cli or make_collection in $build" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$make" "$work/plain" "$count"
"$make" "$work/zipped" "$count" --zip

# Best wall time in microseconds of RUNS runs of "$@" (output dropped); `prepare` runs before
# each (not timed).
best() {
    local prepare="$1" best_us="" start end us
    shift
    for _ in $(seq "$runs"); do
        eval "$prepare"
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        us=$(((end - start) / 1000))
        if [ -z "$best_us" ] || [ "$us" -lt "$best_us" ]; then best_us=$us; fi
    done
    echo "$best_us"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

plain_index=$(best 'rm -f "$work/p.sqlite"' "$cli" index "$work/plain" --db "$work/p.sqlite")
zip_index=$(best 'rm -f "$work/z.sqlite"' "$cli" index "$work/zipped" --db "$work/z.sqlite")
runs=$((runs * 10))
plain_ls=$(best ':' "$cli" ls "$work/plain/d00/DISK1.ATR")
zip_ls=$(best ':' "$cli" ls "$work/zipped/d00/DISK1.zip/DISK1.ATR")

printf '%s images (µs, best of runs)   plain      zipped   ratio (target <= 1.5)\n' "$count"
printf '  index, from scratch   %10s %10s   %s\n' "$plain_index" "$zip_index" \
    "$(ratio "$zip_index" "$plain_index")"
printf '  ls of one image       %10s %10s   %s\n' "$plain_ls" "$zip_ls" "$(ratio "$zip_ls" "$plain_ls")"
