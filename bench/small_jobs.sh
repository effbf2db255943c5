#!/usr/bin/env bash
# The small jobs scripts run once per image, as whole processes: korvel-cli's start-up
# (--version), ls of a 720-sector disk, put of a 30 KB file, build of a 70 KB tree into a
# single-density disk and convert of a DiskComm archive. Figures: the median CPU time (user +
# system) and minor page faults of RUNS runs of each, beside the lower bounds every machine
# has: /bin/true (a process) and min_cxx (a process of the C++ library). A peer program is
# measured too when its command is given in the environment (the image or file last):
#   PEER_START="prog -h"  PEER_LS="prog"  PEER_PUT="prog add"  PEER_BUILD="prog"
#   PEER_CONVERT="prog"
# and each job's ratio to its peer is printed (target: start-up at most 1.2 x the peer
# lister's start, every job at most 1.0 x its peer).
# Usage: bench/small_jobs.sh BUILD_DIR [RUNS]
set -euo pipefail
build="${1:?usage: bench/small_jobs.sh BUILD_DIR [RUNS]}"
runs="${2:-41}"
cli="$build/src/cli/korvel-cli"
stat="$build/bench/run_stat"
for tool in "$cli" "$stat" "$build/bench/min_cxx" "$build/bench/make_bench_image"; do
    [ -x "$tool" ] || { echo "no $tool (build korvel-cli run_stat min_cxx make_bench_image)" >&2; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

img=$("$build/bench/make_bench_image" "$work")
dcm=$("$build/bench/make_bench_image" "$work" dcm)
"$cli" new --format dos2-sd "$work/blank.atr" >/dev/null
head -c 30720 < <(yes 'THIRTY KILOBYTES OF TEXT FOR PUT') > "$work/FILE30K.TXT"
mkdir -p "$work/tree"
for i in 1 2 3 4 5 6 7; do
    head -c 10240 < <(yes "TREE FILE $i") > "$work/tree/FILE$i.DAT"
done

# "cpu_ms faults" of RUNS runs of the command.
measure() {
    "$stat" "$runs" "$@" | awk '{ print $1, $2 }'
}

read -r true_ms true_faults < <(measure /bin/true)
read -r cxx_ms cxx_faults < <(measure "$build/bench/min_cxx")
printf '%-34s %9s %7s %9s %9s %9s\n' "median of $runs runs" "CPU ms" "faults" "/ true" "/ min_cxx" "/ peer"
row() {  # label cpu faults [peer_cpu]
    local ratio_peer="-"
    [ -n "${4:-}" ] && ratio_peer=$(awk -v a="$2" -v b="$4" 'BEGIN { printf "%.2f", a / b }')
    awk -v l="$1" -v c="$2" -v f="$3" -v t="$true_ms" -v x="$cxx_ms" -v p="$ratio_peer" \
        'BEGIN { printf "%-34s %9.3f %7d %9.2f %9.2f %9s\n", l, c, f, c / t, c / x, p }'
}
peer_cpu() {  # peer command words from $1, then the arguments; prints its CPU ms or nothing
    [ -n "$1" ] || return 0
    local -a words
    read -ra words <<< "$1"
    shift
    measure "${words[@]}" "$@" | awk '{ print $1 }'
}
row "/bin/true" "$true_ms" "$true_faults"
row "min_cxx (C++ library only)" "$cxx_ms" "$cxx_faults"

job() {  # label peer_command -- korvel-cli arguments...
    local label="$1" peer="$2" cpu faults p
    shift 3
    read -r cpu faults < <(measure "$cli" "$@")
    p=$(peer_cpu "$peer" "${peer_args[@]}")
    row "$label" "$cpu" "$faults" "$p"
}
peer_args=(); job "korvel-cli --version" "${PEER_START:-}" -- --version
peer_args=("$img"); job "ls, 720-sector disk" "${PEER_LS:-}" -- ls "$img"
peer_args=("$work/blank.atr" "$work/FILE30K.TXT")
job "put, 30 KB file" "${PEER_PUT:-}" -- put "$work/blank.atr" "$work/FILE30K.TXT" \
    -o "$work/put.atr" --force
peer_args=("$work/tree" "$work/peer.atr")
job "build, 70 KB tree, single density" "${PEER_BUILD:-}" -- build "$work/tree" \
    "$work/built.atr" --format dos2-sd --force
peer_args=("$dcm" "$work/peer.atr")
job "convert, DiskComm 720 sectors" "${PEER_CONVERT:-}" -- convert "$dcm" "$work/conv.atr" --force

libs=$(ldd "$cli" | grep -c '=>')
relocs=$(LD_DEBUG=statistics "$cli" --version 2>&1 >/dev/null |
             awk '/number of relocations:/ { print $NF; exit }')
echo "korvel-cli loads $libs shared libraries at start; the loader does $relocs symbol relocations"
"$cli" check "$work/put.atr" >/dev/null && "$cli" check "$work/built.atr" >/dev/null &&
    echo "the written images check healthy"
cmp -s <(tail -c +17 "$img") <(tail -c +17 "$work/conv.atr") &&
    echo "the converted image holds the sectors of the disk packed"
