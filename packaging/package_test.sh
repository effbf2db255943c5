#!/usr/bin/env bash
# Makes the Debian package of a Release build, unpacks it into a scratch root with dpkg -x and
# checks it there: the files it holds, its fields, the --version of the programs, the desktop
# start through korvel-desktop (first start, then renewal of a broken help link beside a user's
# file), and what installed_check.sh checks (manual pages, completion, metadata, lintian).
# Usage: package_test.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack="$1" build="$2" version="$3"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/korvel-package.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    echo "FAIL: cpack" >&2
    exit 1
fi
debs=("$scratch"/out/korvel_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "FAIL: no single korvel_*.deb in $scratch/out" >&2
    exit 1
fi
deb="${debs[0]}"

# Package fields: name, version, the Qt libraries found by dpkg-shlibdeps, the fonts.
[ "$(dpkg-deb -f "$deb" Package)" = korvel ] || fail "package name"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version"-* ]] || fail "version $(dpkg-deb -f "$deb" Version)"
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libqt6widgets6 libqt6svg6 fonts-liberation qt6-translations-l10n; do
    [[ "$depends" == *"$dep"* ]] || fail "Depends lacks $dep: $depends"
done

root="$scratch/root with space"
dpkg -x "$deb" "$root"
for f in usr/bin/korvel usr/bin/korvel-cli usr/bin/korvel-desktop; do
    [ -x "$root/$f" ] || fail "$f missing or not executable"
done
for f in usr/share/korvel/KORVEL4_HELP.pdf usr/share/korvel/KORVEL4_HELPen.pdf \
    usr/share/applications/korvel.desktop usr/share/icons/hicolor/scalable/apps/korvel.svg \
    usr/share/icons/hicolor/64x64/apps/korvel.png; do
    [ -s "$root/$f" ] || fail "$f missing or empty"
done

for program in korvel-cli korvel korvel-desktop; do
    out="$(env -i "$root/usr/bin/$program" --version)" || fail "$program --version exit status"
    [ "$out" = "$program $version" ] || fail "$program --version printed '$out'"
done

# The desktop entry starts the program through the start script installed beside it.
exec_line="$(grep '^Exec=' "$root/usr/share/applications/korvel.desktop")"
[ "$exec_line" = "Exec=korvel-desktop %f" ] || fail "desktop entry: $exec_line"

# Starts korvel-desktop from another folder, as the menu does, in a bare environment. The
# screenshot option makes the program save its window under a relative name and quit, so the
# picture lands in the folder the program was started in.
start_from_menu() {  # extra environment assignments...
    mkdir -p "$scratch/elsewhere"
    (cd "$scratch/elsewhere" && env -i PATH=/usr/bin:/bin HOME="$scratch/home dir" \
        QT_QPA_PLATFORM=offscreen KORVEL_SCREENSHOT=started.png "$@" \
        timeout 60 "$root/usr/bin/korvel-desktop") >"$scratch/start.log" 2>&1 ||
        { cat "$scratch/start.log" >&2; fail "korvel-desktop exit status"; }
}
check_start_folder() {  # folder
    local start="$1" doc
    [ -s "$start/started.png" ] || fail "program did not run in $start"
    [ ! -e "$scratch/elsewhere/started.png" ] || fail "program ran in the calling folder"
    for doc in KORVEL4_HELP.pdf KORVEL4_HELPen.pdf; do
        [ "$(readlink "$start/$doc")" = "$root/usr/share/korvel/$doc" ] ||
            fail "$start/$doc does not link to the installed document"
    done
    [ "$(stat -c %a "$start")" = 700 ] || fail "$start is not private"
}

start_from_menu
check_start_folder "$scratch/home dir/.local/share/korvel"

# XDG_DATA_HOME in place of ~/.local/share; a broken link is renewed, a user's own file kept.
data="$scratch/data home"
mkdir -p "$data/korvel"
ln -s "$scratch/gone.pdf" "$data/korvel/KORVEL4_HELP.pdf"
echo "my own notes" >"$data/korvel/KORVEL4_HELPen.pdf"
start_from_menu XDG_DATA_HOME="$data"
[ -s "$data/korvel/started.png" ] || fail "program did not run in $data/korvel"
[ "$(readlink "$data/korvel/KORVEL4_HELP.pdf")" = "$root/usr/share/korvel/KORVEL4_HELP.pdf" ] ||
    fail "broken help link not renewed"
[ "$(cat "$data/korvel/KORVEL4_HELPen.pdf")" = "my own notes" ] || fail "user's file replaced"

"$(dirname "$0")/installed_check.sh" "$deb" "$root" || fail "installed_check.sh"

[ "$failures" -eq 0 ] || exit 1
echo "package $(basename "$deb"): $(dpkg-deb -c "$deb" | wc -l) entries, checks passed"
