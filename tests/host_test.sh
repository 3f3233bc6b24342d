#!/usr/bin/env bash
# Runs the host as a user would. Usage: host_test.sh [EMULATOR] HOST
set -uo pipefail

host=("$@")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
failures=0

fail() {
    echo "FAILED: $*"
    cat err
    failures=$((failures + 1))
}

# verify WHAT STATUS WANTED_STATUS [FILE PATTERN]...
verify() {
    local what=$1
    (($2 == $3)) || fail "$what: exit status $2, not $3"
    shift 3
    while (($#)); do
        grep -qE -- "$2" "$1" || fail "$what: nothing in $1 matches $2"
        shift 2
    done
}

# expect STATUS PATTERN ARGUMENT...: the run ends by itself, with a message that matches.
expect() {
    "${host[@]}" "${@:3}" >out 2>err
    verify "${*:3}" $? "$1" err "$2"
}

# await FILE PATTERN
await() {
    for _ in $(seq 600); do
        grep -qE -- "$2" "$1" && return
        sleep 0.1
    done
    fail "nothing in $1 came to match $2"
}

# launch OUTPUT ARGUMENT...: starts a run in the background.
launch() {
    : >out
    : >err
    env --default-signal=INT "${host[@]}" "${@:2}" >"$1" 2>err &
}

# record PATTERN ARGUMENT...: runs until a row matches, and then interrupts it as Ctrl-C would.
record() {
    launch out "${@:2}"
    await out "$1"
    kill -INT $!
    wait $!
}

server() { printf '[[server]]\nopcServerName = "%s"\n%b\n[[server.group]]\nsampleRate = 100\n' "$1" "${2:-}"; }
value() { printf '[[server.group.value]]\nid = %s\nname = "%s"\ntype = %s\n' "$@"; }

{
    server HV.Simulation.DA.1
    value 1 static.Float '"Float"'
    value 2 static.Float64 10
    value 3 static.INT8 '"INT8"'
    value 4 static.Bool '"Bool"'
    value 5 misspelt 6 && echo 'active = false'
    value 6 static.String '"String"'
    value 8 counter.8 6
} >Grüße.toml
{ cat Grüße.toml && value 7 counter.one 6; } >misspelt.toml
{ server Not.Installed 'ipAddress = 0x7F000001' && value 7 counter.1 6; } >absent.toml
{ server Off 'active = false' && value 9 counter.1 6; } >idle.toml
{ cat idle.toml && server Named 'ipSelectHostBy = 1\nhostName = "LocalHost"' && cat absent.toml Grüße.toml; } >partial.toml

record ',6,' Grüße.toml --write 1=0.1 --write 2=0.30000000000000004 --write 3=-128 --write 4=true
verify recording $? 0 out '^time,id,name,value$' out '^[0-9-]{10}T[0-9:]{8}\.[0-9]{9}Z,1,static.Float,0\.1$' \
    out ',0\.30000000000000004$' out ',3,static.INT8,-128$' out ',4,static.Bool,1$' out ',6,static.String,Grüße ✓$'

record ',6,' partial.toml
verify 'one server of three' $? 1 err 'recording the rest' err 'value 7 \(counter.1\) never arrived' out ',6,' \
    err 'failed: "Named" on "LocalHost" or "Not.Installed" on "127.0.0.1" or "HV.Simulation.DA.1" on "localhost" could'

record ',8,' Grüße.toml --write 8=1
verify 'a write that the server refuses' $? 1 err 'write value failed! \(node 8\)' err 'the run had errors'

# Too long a pause for 100 Hz, but not for a group without a rate, which has 1 Hz.
{ cat Grüße.toml && echo '[[server.group]]' && value 7 counter.7 6; } >two_rates.toml
launch out two_rates.toml
await out ',7,'
kill -STOP $! && sleep 1.2 && kill -CONT $! && kill -INT $!
wait $!
verify 'a pause' $? 1 err 'value 8 \(counter.8\) fell silent for [0-9.]+ s'
grep -q 'value 7' err && fail 'a pause: the slow value is named'

# counters DIGITS: twenty counters, whose rows are as long as their names make them.
counters() {
    server HV.Simulation.DA.1
    for id in $(seq 20); do value "$id" "counter.$(printf "%0$1d" "$id")" 6; done
}
counters 400 >wide.toml
counters 10000 >flood.toml
mkfifo pipe

# stall SIGNAL ARGUMENT...: the reader takes one row, sends the signal (0 is none), and reads on only when the driver
# has been shut down. No counter may then have skipped a number.
stall() {
    launch pipe "${@:2}"
    {
        read -r && read -r && echo "$REPLY"
        sleep 0.5 # for the pipe to fill
        kill -"$1" $! 2>/dev/null
        await err 'OPCDeInit finished' >&2
        cat
    } <pipe >out
    awk -F, '$4 != ++count[$2] { exit 1 }' out || fail "${*:2}: rows are missing"
    wait $!
}

stall 0 wide.toml --seconds 1.5
verify 'a stalled reader and --seconds' $? 0
stall INT wide.toml
verify 'a stalled reader and Ctrl-C' $? 0
stall 0 flood.toml
verify 'a reader that stalls too long' $? 1 err 'output is too slow'
(($(wc -c <out) >> 20 == 32)) || fail "a reader that stalls too long: $(wc -c <out) bytes were written"

"${host[@]}" Grüße.toml 2>err | head -n 20 >out
verify 'a closed pipe' "${PIPESTATUS[0]}" 0 err 'OPCDeInit finished'

"${host[@]}" Grüße.toml >/dev/full 2>err
verify 'a full disk' $? 1 err 'output could not be written'

"${host[@]}" --help >out 2>err
verify --help $? 0 out '^Usage: hvopc-host CONFIG'

expect 1 'value 7 \(counter.one\) never arrived: check its name and its type' misspelt.toml --seconds 0.1
expect 1 '"Not.Installed" on "127.0.0.1" could not be connected' absent.toml
expect 1 'no active value' idle.toml --seconds 0.1
expect 1 'missing.toml: there is no such file' missing.toml
expect 1 'refused the write to value 6' Grüße.toml --write 6=text
expect 1 'refused the write to value 5' Grüße.toml --write 5=1
expect 2 'no value has the id 9' Grüße.toml --write 9=1
expect 2 '"128" is not a value' Grüße.toml --write 3=128
expect 2 '"1,5" is not a value' Grüße.toml --write 1=1,5
expect 2 'needs ID=VALUE' Grüße.toml --write 1
expect 2 'needs a positive number' Grüße.toml --seconds nan
expect 2 'needs a value' Grüße.toml --seconds
expect 2 'unexpected argument' Grüße.toml --second 1
expect 2 'no configuration file'

exit $((failures > 0))
