# What both tool tests check with: a command's exit code and a text in its
# output, and a command given its standard input (passwords never come as
# arguments, where the process list shows them to every user).
expect() {  # expect <exit code> <text in output> <command...>
    local code=$1 text=$2
    shift 2
    local output
    output=$("$@" 2>&1)
    local rc=$?
    if [[ $rc -ne $code || "$output" != *"$text"* ]]; then
        echo "FAIL: $* -> exit $rc, output: $output (wanted exit $code with '$text')"
        failures=$((failures + 1))
    fi
}
with() {  # with <standard input> <command...>
    local input=$1
    shift
    printf '%s' "$input" | "$@"
}
