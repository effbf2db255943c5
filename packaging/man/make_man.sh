#!/usr/bin/env bash
# Makes the gzipped manual page of a program from its own --help and --version with help2man;
# INCLUDE adds the sections the help does not hold. With --commands (korvel-cli) a section
# COMMANDS is made from the help of each subcommand, so that every subcommand and option is
# in the page.  Usage: make_man.sh PROGRAM OUT.1.gz INCLUDE [--commands]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="$1" out="$2" include="$3" commands="${4:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# NAME: the summary line of the help without the leading "program: ".
summary="$("$program" --help | head -n 1)"
summary="${summary#*: }"
includes=()
if [ "$commands" = --commands ]; then
    "$here/cli_commands_h2m.sh" "$program" >"$work/commands.h2m"
    includes+=(--include "$work/commands.h2m")
fi
includes+=(--include "$include")
help2man --no-info --no-discard-stderr --name "$summary" "${includes[@]}" \
    --output "$work/page.1" "$program"
gzip -9n <"$work/page.1" >"$out.tmp"
mv "$out.tmp" "$out"
