#!/usr/bin/env bash
# Checks that a library exports the functions of its header under their plain names, and nothing else.
# Usage: exports_test.sh OBJDUMP LIBRARY HEADER COUNT
set -euo pipefail

declared=$(sed -nE 's/^HVOPC_[A-Z]+_API [^(]*\b(\w+)\(.*/\1/p' "$3" | sort)
if [[ $2 == *.dll ]]; then
    exported=$("$1" -p "$2" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^\t/ { print $NF }' | sort)
else
    exported=$("$1" -T "$2" | awk '$2 ~ /^[guw]$/ && !/\*UND\*/ && $NF !~ /^_(_odr_asan|_bss_start|edata|end)/ { print $NF }' | sort)
fi

diff <(echo "$declared") <(echo "$exported")
diff <(echo "$4") <(wc -l <<<"$exported")
