# One subcommand's records of cli_help.awk as roff: a subsection headed by its usage, the
# summary, then each argument and option as a tagged paragraph.
function escape(s) {
    gsub(/\\/, "\\e", s)
    return s
}
# Minus signs of option names in running text ("--source", "-t") are typed as \-.
function minus(s,    out, i, c, prev) {
    out = ""; prev = " "
    for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (c == "-" && (prev == " " || prev == "(" || prev == "-" || prev == "[")) c = "\\-"
        out = out c
        prev = substr(s, i, 1)
    }
    return out
}
# A value as the reader types it: "TEXT:{a,b}" is {a,b}, "INT:INT in [1 - 16]" is INT, a
# "Needs: --x" note becomes "(with --x)".
function value(v,    needs, n) {
    needs = ""
    n = index(v, "Needs: ")
    if (n) { needs = substr(v, n + 7); v = substr(v, 1, n - 1) }
    sub(/ +$/, "", v)
    sub(/^TEXT:/, "", v)
    sub(/^INT:INT in .*/, "INT", v)
    sub(/^INT:/, "", v)
    v = v == "" ? "" : " \\fI" minus(escape(v)) "\\fR"
    if (needs != "") v = v " (with \\fB" minus(needs) "\\fR)"
    return v
}
function names(s,    parts, n, i, out) {
    n = split(s, parts, ",")
    out = ""
    for (i = 1; i <= n; i++) out = out (i > 1 ? ", " : "") "\\fB" minus(parts[i]) "\\fR"
    return out
}
$1 == "about" { about = $2 }
$1 == "usage" {
    sub(/^korvel-cli /, "", $2)
    print ".SS \"" minus(escape($2)) "\""
    print "\\&" minus(escape(about)) "."
}
$1 == "arg" {
    form = $3
    sub(/^TEXT:?[^ ]* ?/, "", form); sub(/REQUIRED/, "", form); sub(/ +$/, "", form)
    print ".TP"
    print "\\fI" $2 "\\fR" (form == "" ? "" : " " form)
    print "\\&" minus(escape($4))
}
$1 == "opt" && $2 != "-h,--help" && $2 != "--lang" {
    print ".TP"
    print names($2) value($3)
    print "\\&" minus(escape($4))
}
