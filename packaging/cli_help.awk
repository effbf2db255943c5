# Reads korvel-cli's help text (the layout of CLI11: a summary line, "Usage:", then sections
# such as "Positionals:", "Options:" and "Subcommands:" holding one entry a line, the name in a
# column and its help beside it or, for a long name, on the next line) and writes one record a
# line, fields separated by tabs:
#   about  SUMMARY
#   usage  USAGE
#   arg    NAME   FORM   HELP      (FORM e.g. "TEXT ... REQUIRED")
#   opt    NAMES  VALUE  HELP      (NAMES e.g. "-o,--output"; VALUE e.g. "TEXT:FILE", or empty)
#   cmd    NAME   (empty) HELP
# The manual page and the bash completion are made from these records, so both follow the
# program's own help.
function flush() {
    if (kind != "") print kind "\t" name "\t" value "\t" help
    kind = ""
}
function entry(text,    n) {
    flush()
    help = ""
    n = index(text, " ")
    if (section == "Subcommands") {
        kind = "cmd"; name = text; value = ""
        if (n) { name = substr(text, 1, n - 1) }
        return
    }
    kind = section == "Positionals" ? "arg" : "opt"
    name = n ? substr(text, 1, n - 1) : text
    value = n ? substr(text, n + 1) : ""
}
function trim(s) {
    sub(/^ +/, "", s)
    sub(/ +$/, "", s)
    return s
}
# The help column is where the help of "-h,--help" starts, which every help text of CLI11 has;
# the lines are kept until the end because that entry may follow the positionals.
{ line[NR] = $0 }
END {
    for (i = 1; i <= NR; i++)
        if (match(line[i], /^  -h,--help +/)) { column = RLENGTH + 1; break }
    for (i = 1; i <= NR; i++) parse(line[i], i)
    flush()
}
function parse(text, number) {
    if (number == 1) { print "about\t" text; return }
    if (text ~ /^Usage: /) { print "usage\t" substr(text, 8); return }
    if (text ~ /^[A-Z][A-Za-z ]*:$/) { flush(); section = substr(text, 1, length(text) - 1); return }
    if (text ~ /^  [^ ]/) {
        if (column && length(text) >= column && substr(text, column - 1, 1) == " " &&
            substr(text, column, 1) != " ") {
            entry(trim(substr(text, 3, column - 3)))
            help = substr(text, column)
        } else {
            entry(trim(text))
        }
    } else if (text ~ /^   +[^ ]/) {
        help = (help == "" ? "" : help " ") trim(text)
    }
}
