#!/bin/sh
# Rebuilds integer_operators.txt, what Free Pascal gives for div, mod, shl and
# shr on Integer and Int64 operands. Run from anywhere; needs fpc.
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fpc -v0 -FE"$work" "$here/integer_operators.pas" >/dev/null
"$work/integer_operators" > "$here/integer_operators.txt"
