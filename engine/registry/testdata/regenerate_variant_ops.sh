#!/bin/sh
# Rebuilds variant_ops.txt, the expected results of the variant operators,
# with Free Pascal. Run from anywhere; needs fpc.
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fpc -v0 -FE"$work" "$here/variant_ops.pas" >/dev/null
prog="$work/variant_ops"
out="$work/variant_ops.txt"
"$prog" > "$out"
# Division one case per process: a few cases end the program instead of raising.
names=$(sed -n "s/^add|\([^|]*\)|empty|.*/\1/p" "$out")
i=0
for left in $names; do
    j=0
    for right in $names; do
        if ! "$prog" div $i $j >> "$out" 2>/dev/null; then
            echo "div|$left|$right|!RunError" >> "$out"
        fi
        j=$((j + 1))
    done
    i=$((i + 1))
done
mv "$out" "$here/variant_ops.txt"
