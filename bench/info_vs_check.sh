#!/usr/bin/env bash
# Times korvel-cli info against korvel-cli check over one folder of COUNT images (default 5000),
# each as one whole process (--recursive). The folder is filled from the real images of
# ../shared/testdata (DOS 2, DOS 2.5, MyDOS, SpartaDOS, boot disks, a KBoot disk, 512-byte
# sectors), every tenth one gzip-packed, the others linked; without them from blank images
# korvel-cli makes.
# Figures: wall and CPU (user + system) time of the run, and per image.
# Usage: bench/info_vs_check.sh BUILD_DIR [COUNT] [IMAGE_FOLDER]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: bench/info_vs_check.sh BUILD_DIR [COUNT] [IMAGE_FOLDER]}"
count="${2:-5000}"
images="${3:-$root/../shared/testdata/images}"
cli="$build/src/cli/korvel-cli"
[ -x "$cli" ] || { echo "no korvel-cli in $build" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sources=()
if [ -d "$images" ]; then
    for f in "$images"/*; do sources+=("$f"); done
else
    for format in dos2-sd dos25-ed dos2-dd mydos-sd; do
        "$cli" new "$work/src-$format.atr" --format "$format" >/dev/null
        sources+=("$work/src-$format.atr")
    done
fi
mkdir "$work/collection"
for ((i = 0; i < count; i++)); do
    src="${sources[i % ${#sources[@]}]}"
    name="$(printf '%05d' "$i")-$(basename "$src")"
    if ((i % 10 == 9)); then
        gzip -c "$src" >"$work/collection/$name.gz"
    else
        ln "$src" "$work/collection/$name" 2>/dev/null || cp "$src" "$work/collection/$name"
    fi
done

# One run of "$@" over the collection: wall and CPU time.
measure() {
    local start end cpu
    start=$(date +%s%N)
    cpu=$( (
        "$@" >/dev/null 2>&1 || true
        times
    ) | tail -1 | awk '{ split($1, u, /[ms]/); split($2, s, /[ms]/); print (u[1] * 60 + u[2] + s[1] * 60 + s[2]) }')
    end=$(date +%s%N)
    awk -v w="$(((end - start) / 1000))" -v c="$cpu" -v n="$count" \
        'BEGIN { printf "%8.3f s wall, %8.3f s CPU, %6.0f us wall per image\n", w / 1e6, c, w / n }'
}

"$cli" info --recursive "$work/collection" >/dev/null 2>&1 || true  # warm the page cache
echo "== $count images (${#sources[@]} kinds, every tenth gzip-packed), one process each"
printf '%-28s' "info --recursive"
measure "$cli" info --recursive "$work/collection"
printf '%-28s' "info --recursive --json"
measure "$cli" info --json --recursive "$work/collection"
printf '%-28s' "check --recursive"
measure "$cli" check --recursive "$work/collection"
