#!/bin/sh
# Rebuilds the expected outputs from the Free Pascal oracle:
#   rtl/testdata/regenerate.sh
# Each gen_<name>.pas writes <name>.tsv beside it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for source in "$here"/gen_*.pas; do
    name=$(basename "$source" .pas)
    fpc -Mdelphi -O1 -Fi"$here" -FE"$work" -o"$work/$name" "$source" >"$work/$name.log" 2>&1 \
        || { cat "$work/$name.log"; exit 1; }
    LANG=C.UTF-8 "$work/$name" >"$here/${name#gen_}.tsv"
    echo "$(basename "$source"): $(wc -l <"$here/${name#gen_}.tsv") rows"
done
