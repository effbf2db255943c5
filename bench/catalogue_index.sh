#!/usr/bin/env bash
# Times korvel-cli's catalogue on a generated collection (whole processes): index from scratch,
# index again with nothing changed, two finds on that index, and beside them check --recursive
# over the same folder. Each figure is the best wall time of RUNS runs.
# Usage: bench/catalogue_index.sh BUILD_DIR [COUNT] [RUNS]
#   BUILD_DIR  a build folder holding src/cli/korvel-cli and bench/make_collection (Release)
#   COUNT      images in the collection (default 5000)
set -euo pipefail
build="${1:?usage: bench/catalogue_index.sh BUILD_DIR [COUNT] [RUNS]}"
count="${2:-5000}"
runs="${3:-3}"
cli="$build/src/cli/korvel-cli"
make="$build/bench/make_collection"
[ -x "$cli" ] && [ -x "$make" ] || { echo "no korvel-cli or make_collection in $build" >&2; exit 1; }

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

scratch=$(best 'rm -f "$db"' "$cli" index "$work/coll" --db "$db")
"$cli" index "$work/coll" --db "$db" >/dev/null
unchanged=$(best ':' "$cli" index "$work/coll" --db "$db")
find_text=$(best ':' "$cli" find --db "$db" --text word777)
find_name=$(best ':' "$cli" find --db "$db" --name 'GAME.*')
check=$(best ':' "$cli" check --recursive "$work/coll")

printf '%s images, best of %s runs (ms)\n' "$count" "$runs"
printf '  index, from scratch        %8s\n' "$scratch"
printf '  index, nothing changed     %8s\n' "$unchanged"
printf '  find --text (one word)     %8s\n' "$find_text"
printf '  find --name (every image)  %8s\n' "$find_name"
printf '  check --recursive          %8s\n' "$check"
printf '  catalogue size             %8s KiB\n' "$(( $(stat -c %s "$db") / 1024 ))"
