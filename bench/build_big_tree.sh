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

build_once >/dev/null  # warm the page cache and the loader
for ((i = 0; i < runs; i++)); do build_once; done | sort -n > "$work/times"
median=$(( (runs + 1) / 2 ))
read -r cpu wall < <(sed -n "${median}p" "$work/times")
echo "korvel-cli build, 1 MB tree into 65535 x 256 MyDOS: median of $runs runs:" \
     "${cpu} s CPU, ${wall} s wall (target: at most 0.018 s CPU)"
"$cli" check "$work/big.atr" >/dev/null && echo "the built image checks healthy"
