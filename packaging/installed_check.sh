#!/usr/bin/env bash
# Checks the package as a Debian user meets it: a manual page for each program (man -w), the
# bash completion's syntax, the AppStream metadata (appstreamcli validate), the copyright file
# and a changelog of this version, korvel-cli linked to the system's shared libraries, and
# lintian on the .deb with no error or warning. Prints lintian's findings.
# Usage: installed_check.sh DEB [ROOT]   ROOT holds the package's files (dpkg -x); without it
#        the package is taken as installed (apt install ./korvel_*.deb).
set -euo pipefail
deb="$1" root="${2:-}"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Installed, man finds the pages on its own; unpacked, MANPATH points into ROOT.
for program in korvel-cli korvel korvel-desktop; do
    if [ -n "$root" ]; then
        found="$(MANPATH="$root/usr/share/man" man -w "$program")" || true
    else
        found="$(man -w "$program")" || true
    fi
    [ "$found" = "$root/usr/share/man/man1/$program.1.gz" ] || fail "man -w $program: $found"
done

completion="$root/usr/share/bash-completion/completions/korvel-cli"
bash -n "$completion" || fail "bash -n $completion"
grep -q "complete -F _korvel_cli korvel-cli" "$completion" || fail "completion not registered"

metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no metainfo in $root/usr/share/metainfo"
appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli validate"

doc="$root/usr/share/doc/korvel"
[ -s "$doc/copyright" ] || fail "no $doc/copyright"
version="$(dpkg-deb -f "$deb" Version)"
top="$(zcat "$doc/changelog.Debian.gz" | head -n 1)"
[[ "$top" == "korvel ($version) "* ]] ||
    fail "packaging/changelog starts with '$top'; package version $version needs an entry"

# Security updates of the libraries reach korvel-cli only when it uses the system's shared ones:
# it links the C and C++ libraries, and opens libjpeg, SQLite, Nettle, zlib, libbz2, liblzma
# and libarchive by their sonames when first needed, so the package must depend on their
# packages.
needed="$(readelf -d "$root/usr/bin/korvel-cli" | awk '/NEEDED/ { print $NF }' | tr -d '[]' | tr '\n' ' ')"
for lib in libstdc++.so.6 libc.so.6; do
    [[ " $needed" == *" $lib "* ]] || fail "korvel-cli does not link $lib (links: $needed)"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for pair in libjpeg.so.62:libjpeg62-turbo libsqlite3.so.0:libsqlite3-0 libnettle.so.8:libnettle8 \
            libz.so.1:zlib1g libbz2.so.1.0:libbz2-1.0 liblzma.so.5:liblzma5 \
            libarchive.so.13:libarchive13; do
    soname="${pair%%:*}" package="${pair#*:}"
    grep -qF "$soname" "$root/usr/bin/korvel-cli" || fail "korvel-cli no longer opens $soname"
    grep -Eq "(^|, )$package( |,|\$)" <<< "$depends" ||
        fail "the package does not depend on $package, whose $soname korvel-cli opens"
done

echo "lintian $(basename "$deb"):"
lintian --fail-on error,warning --display-info "$deb" || fail "lintian reports errors or warnings"

[ "$failures" -eq 0 ] || exit 1
echo "installed package checks passed"
