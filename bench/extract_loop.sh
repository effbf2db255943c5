#!/usr/bin/env bash
# Times extracting every disk of a collection, one process per image, with korvel-cli extract
# and with our own minimal C extractor (bench/ref/atr_extract_ref.c, built here with cc -O2).
# Each loop writes into fresh folders; the figures are the mean wall and CPU time of a whole
# loop, the two loops taking turns.
# Usage: bench/extract_loop.sh BUILD_DIR [IMAGE_FOLDER] [RUNS]
#   BUILD_DIR     a build folder holding src/cli/korvel-cli (a Release build for real figures)
#   IMAGE_FOLDER  default ../shared/testdata/images beside the repository
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: bench/extract_loop.sh BUILD_DIR [IMAGE_FOLDER] [RUNS]}"
images="${2:-$root/../shared/testdata/images}"
runs="${3:-20}"
cli="$build/src/cli/korvel-cli"
[ -x "$cli" ] || { echo "no korvel-cli in $build" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cc -O2 -o "$work/atr_extract_ref" "$root/bench/ref/atr_extract_ref.c"
mapfile -t list < <(find "$images" -maxdepth 1 -type f \( -iname '*.atr' -o -iname '*.xfd' \) | sort)
[ "${#list[@]}" -gt 0 ] || { echo "no images in $images" >&2; exit 1; }

# One loop over every image: "$@" IMAGE OUT_FOLDER per image.
loop() {
    local out="$1"
    shift
    mkdir -p "$out"
    for image in "${list[@]}"; do
        local name="${image##*/}"
        "$@" "$image" "$out/${name%.*}" >/dev/null 2>&1 || true
    done
}

# Wall time and CPU time (user + system of the processes) of one loop, in nanoseconds; its
# output folder is removed afterwards. The CPU time hardly depends on other load.
timed_loop() {
    local out="$1" start end cpu
    shift
    start=$(date +%s%N)
    cpu=$( (
        loop "$out" "$@"
        times
    ) | tail -1 | awk '{ split($1, u, /[ms]/); split($2, s, /[ms]/);
                         printf "%d", (u[1] * 60 + u[2] + s[1] * 60 + s[2]) * 1e9 }')
    end=$(date +%s%N)
    rm -rf "$out"
    echo "$((end - start)) $cpu"
}

# The two loops take turns, so that other load on the machine hits both alike; the first
# round only warms the caches.
timed_loop "$work/warm-k" "$cli" extract >/dev/null
timed_loop "$work/warm-c" "$work/atr_extract_ref" >/dev/null
declare -A wall=([k]=0 [c]=0) cpu=([k]=0 [c]=0)
for ((r = 0; r < runs; r++)); do
    for tool in k c; do
        if [ "$tool" = k ]; then cmd=("$cli" extract); else cmd=("$work/atr_extract_ref"); fi
        read -r w c < <(timed_loop "$work/$tool-$r" "${cmd[@]}")
        wall[$tool]=$((wall[$tool] + w))
        cpu[$tool]=$((cpu[$tool] + c))
    done
done
report() {
    awk -v w="$2" -v c="$3" -v n="$runs" -v l="$1" -v i="${#list[@]}" 'BEGIN {
        printf "%-34s %8.1f ms wall, %7.1f ms CPU per loop of %d images\n", l, w / n / 1e6,
               c / n / 1e6, i }'
}
report "korvel-cli extract" "${wall[k]}" "${cpu[k]}"
report "atr_extract_ref (our C baseline)" "${wall[c]}" "${cpu[c]}"
