#!/usr/bin/env bash
# The catalogue at growing collection sizes: index from scratch (CPU and peak memory) and dupes
# (CPU) at each COUNT, through bench/catalogue_index.sh. Peak memory should stay flat (at most
# 100 MB) and dupes grow in step with the count.
# Usage: bench/catalogue_scaling.sh BUILD_DIR [COUNT...]   (default 1000 5000 10000)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?usage: bench/catalogue_scaling.sh BUILD_DIR [COUNT...]}"
shift
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 5000 10000)
printf '%8s %12s %12s %10s %14s\n' images "index CPU ms" "peak MB" "dupes ms" "dupes/1000 img"
for n in "${counts[@]}"; do
    "$here/catalogue_index.sh" "$build" "$n" 1 | awk -v n="$n" '
        /index, from scratch/ && /sha1sum/ { cpu = $4 }
        /index peak memory/ { mb = $4 }
        /^  dupes/ && /per 1,000/ { d = $2; per = $3; sub(/\(/, "", per) }
        END { printf "%8d %12s %12s %10s %14s\n", n, cpu, mb, d, per }'
done
