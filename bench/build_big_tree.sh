#!/usr/bin/env bash
# Times korvel-cli build of a 1 MB PC tree (8 folders of 16 files of 8 KiB) into a new MyDOS
# image of 65535 sectors of 256 bytes (16 MB), as whole processes. Figure: the median of
# RUNS runs of the CPU time (user + system) of one process, and its wall time. Target: at most
# 0.018 s CPU, what the established builder takes for the same.
# Usage: bench/build_big_tree.sh BUILD_DIR [RUNS]
set -euo pipefail
build="${1:?usage: bench/build_big_tree.sh BUILD_DIR [RUNS]}"
runs="${2:-5}"
cli="$build/src/cli/korvel-cli"
[ -x "$cli" ] || { echo "no korvel-cli in $build" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The same bytes every time (a fixed pattern per file, not random).
for d in 0 1 2 3 4 5 6 7; do
    mkdir -p "$work/tree/DIR$d"
    for f in $(seq 0 15); do
        head -c 8192 < <(yes "DIR$d FILE$f $(printf '%04d' $((d * 16 + f)))") \
            > "$work/tree/DIR$d/FILE$f.DAT"
    done
done

build_once() {  # prints "cpu wall" in seconds of one build into a new image
    rm -f "$work/big.atr"
    local TIMEFORMAT='%U %S %R'
    { time "$cli" build "$work/tree" "$work/big.atr" --format mydos --sectors 65535 \
        --sector-size 256 >/dev/null; } 2> "$work/time"
    awk '{ printf "%.3f %.3f\n", $1 + $2, $3 }' "$work/time"
}

start_once() {  # prints "cpu wall" of a run that only starts: loading the shared libraries
    local TIMEFORMAT='%U %S %R'
    { time "$cli" --version >/dev/null; } 2> "$work/time"
    awk '{ printf "%.3f %.3f\n", $1 + $2, $3 }' "$work/time"
}

median_of() {  # the median line of "cpu wall" lines on stdin
    sort -n > "$work/times"
    sed -n "$(( (runs + 1) / 2 ))p" "$work/times"
}

build_once >/dev/null  # warm the page cache and the loader
read -r cpu wall < <(for ((i = 0; i < runs; i++)); do build_once; done | median_of)
echo "korvel-cli build, 1 MB tree into 65535 x 256 MyDOS: median of $runs runs:" \
     "${cpu} s CPU, ${wall} s wall (target: at most 0.018 s CPU)"
read -r cpu wall < <(for ((i = 0; i < runs; i++)); do start_once; done | median_of)
echo "of which start-up alone (korvel-cli --version): ${cpu} s CPU"
"$cli" check "$work/big.atr" >/dev/null && echo "the built image checks healthy"
