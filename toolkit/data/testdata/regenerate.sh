#!/bin/sh
# Rebuilds the expected outputs of the string list from the Free Pascal
# oracle: toolkit/data/testdata/regenerate.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fpc -Mdelphi -O1 -FE"$work" -o"$work/gen_string_list" "$here/gen_string_list.pas" >"$work/log" 2>&1 \
    || { cat "$work/log"; exit 1; }
LANG=C.UTF-8 "$work/gen_string_list" >"$here/string_list.tsv"
echo "string_list.tsv: $(wc -l <"$here/string_list.tsv") rows"
