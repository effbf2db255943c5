#!/usr/bin/env bash
# Checks korvel-cli's manual page against the program: man reads it without a warning (as
# lintian does), every subcommand of `korvel-cli --help` has its subsection, every option of
# each subcommand's help is named in it, and the sections the help cannot give are there.
# Usage: man_test.sh KORVEL-CLI.1.GZ KORVEL_CLI
set -euo pipefail
page="$1" cli="$2"
awk_parse="$(dirname "$0")/../cli_help.awk"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
[ -z "$warnings" ] || fail "man warns: $warnings"
text="$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)"

for section in NAME SYNOPSIS DESCRIPTION OPTIONS COMMANDS "EXIT STATUS" EXAMPLES "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fail "no section $section"
done
commands="$("$cli" --help | awk -f "$awk_parse" | awk -F '\t' '$1 == "cmd" { print $2 }')"
[ -n "$commands" ] || fail "no subcommands read from korvel-cli --help"
for command in $commands; do
    grep -q "^   $command \[OPTIONS\]" <<<"$text" || fail "no subsection for $command"
    # The subsection of this command: from its heading to the next one.
    part="$(awk -v c="$command" '/^   [a-z-]+ \[OPTIONS\]/ { inside = $1 == c } inside' <<<"$text")"
    for option in $("$cli" "$command" --help | awk -f "$awk_parse" |
        awk -F '\t' '$1 == "opt" && $2 != "-h,--help" && $2 != "--lang" { gsub(/,/, " ", $2); print $2 }'); do
        grep -q -- "$option" <<<"$part" || fail "$command: option $option not in the page"
    done
done
for example in "korvel-cli ls " "korvel-cli extract --recursive" "korvel-cli check " \
    "korvel-cli put " "korvel-cli build "; do
    grep -q -- "$example" <<<"$text" || fail "no example of $example"
done

[ "$failures" -eq 0 ] || exit 1
echo "manual page of korvel-cli: $(wc -w <<<"$commands") commands, checks passed"
