#!/usr/bin/env bash
# Times korvel-cli ls and extract of SpartaDOS images as whole processes beside the same for
# DOS 2 images of the same size (the real images of ../shared/testdata: single and double
# density, 92176 and 183952 bytes). Figures: mean wall and CPU (user + system) time per run.
# Usage: bench/sparta_vs_dos2.sh BUILD_DIR [IMAGE_FOLDER] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: bench/sparta_vs_dos2.sh BUILD_DIR [IMAGE_FOLDER] [RUNS]}"
images="${2:-$root/../shared/testdata/images}"
runs="${3:-200}"
cli="$build/src/cli/korvel-cli"
[ -x "$cli" ] || { echo "no korvel-cli in $build" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# "$@" runs `runs` times; an argument OUT becomes a fresh folder below $work for each run.
per_run() {
    local start end cpu
    start=$(date +%s%N)
    cpu=$( (
        for ((i = 0; i < runs; i++)); do "${@//OUT/$work/out$i}" >/dev/null 2>&1; done
        times
    ) | tail -1 | awk '{ split($1, u, /[ms]/); split($2, s, /[ms]/); print (u[1] * 60 + u[2] + s[1] * 60 + s[2]) }')
    end=$(date +%s%N)
    rm -rf "$work"/out*
    awk -v w="$(((end - start) / runs / 1000))" -v c="$cpu" -v n="$runs" \
        'BEGIN { printf "%6d us wall, %6.0f us CPU per run\n", w, c * 1e6 / n }'
}

pairs=("atrcopy_sd_sd_test2.atr atrcopy_dos_sd_test5.atr"
       "atrcopy_sd_dd_test2.atr atrcopy_dos_dd_test5.atr")
echo "== whole process, mean of $runs runs"
for pair in "${pairs[@]}"; do
    for name in $pair; do
        image="$images/$name"
        [ -f "$image" ] || { echo "missing $image" >&2; exit 1; }
        "$cli" ls "$image" >/dev/null  # warm the page cache
        files=$("$cli" ls "$image" -R --json | grep -c '"kind": "file"')
        printf '%-44s' "ls $name ($files files)"
        per_run "$cli" ls "$image"
        printf '%-44s' "extract $name"
        per_run "$cli" extract "$image" OUT
    done
done
