# Turns the records of cli_help.awk for one command into rows of the completion's tables:
#   _korvel_cli_options[COMMAND]="every option name"
#   _korvel_cli_values["COMMAND OPTION"]="=word word" (one of these), "@dirs", "@files" or
#       "@text" (typed by the user), for each option that takes a value
#   _korvel_cli_arguments[COMMAND]="kind kind..." in order, kinds image, dirs, files, text; a
#       last kind ending in "..." repeats
# The value of an option is told from its help: {a,b} lists the words, FOLDER a folder, INT or
# a named type such as ADDRESS something typed, any other TEXT a file; "[FOLDER]" (optional)
# takes nothing of its own.
function kind_of(value,    braces) {
    sub(/ *Needs: .*/, "", value)
    sub(/ *Excludes: .*/, "", value)
    if (value == "" || value ~ /^\[/) return ""
    if (match(value, /\{[^}]*\}/)) {
        braces = substr(value, RSTART + 1, RLENGTH - 2)
        gsub(/,/, " ", braces)
        return "=" braces
    }
    if (value ~ /^FOLDER/) return "@dirs"
    if (value ~ /^TEXT(:FILE)?( |$)/) return "@files"
    return "@text"
}
function quote(s) {
    gsub(/'/, "'\\''", s)
    return "'" s "'"
}
# An argument by its name: IMAGE an image, FOLDER or DIR a folder, PCFILE or any other FILE a
# file; the rest (Atari paths, names, numbers) is typed.
function argument_kind(name, form,    kind) {
    kind = "text"
    if (name ~ /IMAGE/) kind = "image"
    else if (name ~ /FOLDER|DIR/) kind = "dirs"
    else if (name ~ /FILE/) kind = "files"
    return kind (form ~ /\.\.\./ ? "..." : "")
}
$1 == "opt" {
    n = split($2, names, ",")
    for (i = 1; i <= n; i++) {
        options = options (options == "" ? "" : " ") names[i]
        kind = kind_of($3)
        if (kind != "") print "_korvel_cli_values[" quote(command " " names[i]) "]=" quote(kind)
    }
}
$1 == "arg" { arguments = arguments (arguments == "" ? "" : " ") argument_kind($2, $3) }
END {
    print "_korvel_cli_options[" quote(command == "" ? "-" : command) "]=" quote(options)
    if (arguments != "") print "_korvel_cli_arguments[" quote(command) "]=" quote(arguments)
}
