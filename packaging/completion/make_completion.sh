#!/usr/bin/env bash
# Makes the bash completion of korvel-cli: the template with its tables of subcommands, their
# options, what each option takes and the arguments, all read from the program's own help
# (`korvel-cli --help`, `korvel-cli SUBCOMMAND --help`), so that the completion never lists a
# command or option the program does not have.  Usage: make_completion.sh KORVEL_CLI TEMPLATE OUT
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cli="$1" template="$2" out="$3"
parse() { "$cli" "$@" --help | awk -f "$here/../cli_help.awk"; }

# Option records of one help text as "KEY=VALUE" table rows for the command named by $1
# ("" for the options before the command).
option_rows() {
    awk -F '\t' -v command="$1" -f "$here/option_kinds.awk"
}

tables="$(mktemp)"
trap 'rm -f "$tables" "$out.tmp"' EXIT
{
    commands="$(parse | awk -F '\t' '$1 == "cmd" { print $2 }' | tr '\n' ' ')"
    echo "_korvel_cli_commands='${commands% }'"
    echo "declare -gA _korvel_cli_options=() _korvel_cli_values=() _korvel_cli_arguments=()"
    parse | option_rows ""
    for command in $commands; do
        parse "$command" | option_rows "$command"
    done
} >"$tables"
awk -v tables="$tables" '
    $0 == "@TABLES@" { while ((getline line < tables) > 0) print line; next }
    { print }' "$template" >"$out.tmp"
bash -n "$out.tmp"
mv "$out.tmp" "$out"
