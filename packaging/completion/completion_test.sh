#!/usr/bin/env bash
# Checks the bash completion of korvel-cli: its syntax (bash -n), that it is the one made from
# this program's help (made again and compared, so its tables cannot drift from the program),
# and what it offers for typical command lines in a folder of images, other files and a
# subfolder, through bash-completion as an interactive shell loads it.
# Usage: completion_test.sh COMPLETION KORVEL_CLI
set -euo pipefail
completion="$1" cli="$2"
here="$(cd "$(dirname "$0")" && pwd)"
library=/usr/share/bash-completion/bash_completion
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

bash -n "$completion" || fail "bash -n $completion"
work="$(mktemp -d "${TMPDIR:-/tmp}/korvel-completion.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$here/make_completion.sh" "$cli" "$here/korvel-cli.bash.in" "$work/fresh"
cmp -s "$work/fresh" "$completion" || fail "$completion is not the one made from $cli --help"
[ -r "$library" ] || { echo "FAIL: $library missing (Debian package bash-completion)" >&2; exit 1; }

mkdir -p "$work/dir/sub"
touch "$work/dir/a.atr" "$work/dir/B.XFD" "$work/dir/notes.txt" "$work/dir/c.atr.txt"

# The sorted words offered for LINE, the cursor at its end; bash splits "--x=y" at the "=".
offered() {
    (cd "$work/dir" && LC_ALL=C bash -c '
        source "$1" && source "$2" || exit 1
        COMP_LINE="$3"
        COMP_POINT=${#COMP_LINE}
        read -r -a COMP_WORDS <<<"${COMP_LINE//=/ = }"
        [[ "$COMP_LINE" == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _korvel_cli
        printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' _ "$library" "$completion" "$1")
}

while IFS='|' read -r line expected; do
    got="$(offered "$line")"
    [ "${got% }" = "$expected" ] || fail "'$line' offers '${got% }', expected '$expected'"
done <<'CASES'
korvel-cli l|lock ls
korvel-cli -|--help --lang --version -h
korvel-cli --lang |de en
korvel-cli --lang de in|index info
korvel-cli ls --so|--sort
korvel-cli ls --sort |ext name unsorted
korvel-cli ls --sort=n|name
korvel-cli info |B.XFD a.atr sub
korvel-cli ls -R sub |B.XFD a.atr sub
korvel-cli extract a.atr |B.XFD a.atr sub
korvel-cli check --recursive |sub
korvel-cli pcls |sub
korvel-cli build |sub
korvel-cli build sub |B.XFD a.atr sub
korvel-cli put a.atr |B.XFD a.atr c.atr.txt notes.txt sub
korvel-cli get a.atr |
korvel-cli get a.atr GAMES/X.COM -o |B.XFD a.atr c.atr.txt notes.txt sub
korvel-cli mv a.atr X.COM |
korvel-cli render --as |auto colorfont font gr15 gr8 gtia koala
CASES

[ "$failures" -eq 0 ] || exit 1
echo "bash completion of korvel-cli: checks passed"
