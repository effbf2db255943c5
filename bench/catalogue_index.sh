#!/usr/bin/env bash
# Times korvel-cli's catalogue on a generated collection (whole processes): index from scratch,
# index again with nothing changed, two finds and dupes on that index, and beside them check
# --recursive over the same folder. Each wall figure is the best of RUNS runs.
# Then the CPU side (median of RUNS runs, user + system, through run_stat): index from scratch
# against the lower bounds of reading the same files (cat) and hashing them (sha1sum) and
# against check --recursive, and the index run's peak memory.
# Targets: index from scratch at most 2.5 x sha1sum and 2 x check in CPU; peak memory at most
# 100 MB whatever COUNT; dupes linear in COUNT.
# Usage: bench/catalogue_index.sh BUILD_DIR [COUNT] [RUNS]
#   BUILD_DIR  a build folder holding src/cli/korvel-cli and bench/make_collection, run_stat
#   COUNT      images in the collection (default 5000)
set -euo pipefail
build="${1:?usage: bench/catalogue_index.sh BUILD_DIR [COUNT] [RUNS]}"
count="${2:-5000}"
runs="${3:-3}"
cli="$build/src/cli/korvel-cli"
make="$build/bench/make_collection"
stat="$build/bench/run_stat"
[ -x "$cli" ] && [ -x "$make" ] && [ -x "$stat" ] ||
    { echo "no korvel-cli, make_collection or run_stat in $build" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$make" "$work/coll" "$count"
db="$work/index.sqlite"

# Best wall time in milliseconds of RUNS runs of "$@" (output dropped); `prepare` runs before
# each (not timed).
best() {
    local prepare="$1" best_ms="" start end ms
    shift
    for _ in $(seq "$runs"); do
        eval "$prepare"
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        ms=$(((end - start) / 1000000))
        if [ -z "$best_ms" ] || [ "$ms" -lt "$best_ms" ]; then best_ms=$ms; fi
    done
    echo "$best_ms"
}

# "cpu_ms max_rss_kb": median CPU and largest peak memory of RUNS runs, `prepare` before each.
cpu_of() {
    local prepare="$1"
    shift
    for _ in $(seq "$runs"); do
        eval "$prepare"
        "$stat" 1 "$@"
    done | sort -n | awk -v n="$runs" '{ cpu[NR] = $1; if ($3 > rss) rss = $3 }
        END { print cpu[int((n + 1) / 2)], rss }'
}

scratch=$(best 'rm -f "$db"' "$cli" index "$work/coll" --db "$db")
"$cli" index "$work/coll" --db "$db" >/dev/null
unchanged=$(best ':' "$cli" index "$work/coll" --db "$db")
find_text=$(best ':' "$cli" find --db "$db" --text word777)
find_name=$(best ':' "$cli" find --db "$db" --name 'GAME.*')
dupes=$(best ':' "$cli" dupes --db "$db")
check=$(best ':' "$cli" check --recursive "$work/coll")

printf '%s images, best of %s runs (ms)\n' "$count" "$runs"
printf '  index, from scratch        %8s\n' "$scratch"
printf '  index, nothing changed     %8s\n' "$unchanged"
printf '  find --text (one word)     %8s\n' "$find_text"
printf '  find --name (every image)  %8s\n' "$find_name"
printf '  dupes                      %8s\n' "$dupes"
printf '  check --recursive          %8s\n' "$check"
printf '  catalogue size             %8s KiB\n' "$(( $(stat -c %s "$db") / 1024 ))"

find "$work/coll" -type f -name '*.ATR' -print0 | sort -z > "$work/list"
read -r index_cpu index_rss < <(cpu_of 'rm -f "$db"' "$cli" index "$work/coll" --db "$db")
read -r check_cpu _ < <(cpu_of ':' "$cli" check --recursive "$work/coll")
read -r sha1_cpu _ < <(cpu_of ':' sh -c 'xargs -0 sha1sum < "$1"' sh "$work/list")
read -r cat_cpu _ < <(cpu_of ':' sh -c 'xargs -0 cat < "$1"' sh "$work/list")
read -r dupes_cpu _ < <(cpu_of ':' "$cli" dupes --db "$db")
printf 'CPU, median of %s runs (ms)\n' "$runs"
awk -v i="$index_cpu" -v c="$check_cpu" -v s="$sha1_cpu" -v k="$cat_cpu" -v d="$dupes_cpu" \
    -v r="$index_rss" -v n="$count" 'BEGIN {
    printf "  index, from scratch        %8.0f  (%.2f x sha1sum, target <= 2.5; %.2f x check, target <= 2; %.2f x cat)\n", i, i / s, i / c, i / k
    printf "  check --recursive          %8.0f\n", c
    printf "  sha1sum of the images      %8.0f\n", s
    printf "  cat of the images          %8.0f\n", k
    printf "  dupes                      %8.0f  (%.3f ms per 1,000 images)\n", d, d / n * 1000
    printf "  index peak memory          %8.1f MB (target <= 100 whatever the count)\n", r / 1024
}'
