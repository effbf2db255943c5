#!/usr/bin/env bash
# Writes the section COMMANDS of korvel-cli's manual page (help2man include format): for each
# subcommand of `korvel-cli --help`, its usage, summary, arguments and options, from
# `korvel-cli SUBCOMMAND --help`. --help and --lang, which every subcommand takes, are named once.
# Usage: cli_commands_h2m.sh KORVEL_CLI
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cli="$1"
parse() { "$cli" "$@" --help | awk -f "$here/../cli_help.awk"; }

echo "[COMMANDS]"
echo "Every command also takes \\fB\\-h\\fR, \\fB\\-\\-help\\fR and \\fB\\-\\-lang\\fR \\fIde\\fR|\\fIen\\fR."
parse | awk -F '\t' '$1 == "cmd" { print $2 }' | while read -r command; do
    parse "$command" | awk -F '\t' -f "$here/commands_roff.awk"
done
