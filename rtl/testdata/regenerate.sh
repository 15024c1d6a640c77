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
    # A generator that needs files keeps them in the work folder. One whose
    # name ends in "_tr" runs under the Turkish locale, which is built into
    # the work folder when the system has none.
    case "$name" in
    *_tr)
        if ! locale -a | grep -qi '^tr_TR\.utf-\?8$'; then
            mkdir -p "$work/locales"
            localedef -i tr_TR -f UTF-8 "$work/locales/tr_TR.UTF-8" >/dev/null 2>&1 || true
        fi
        LOCPATH="$work/locales" LC_ALL=tr_TR.UTF-8 "$work/$name" "$work" >"$here/${name#gen_}.tsv"
        ;;
    *) LANG=C.UTF-8 "$work/$name" "$work" >"$here/${name#gen_}.tsv" ;;
    esac
    echo "$(basename "$source"): $(wc -l <"$here/${name#gen_}.tsv") rows"
done
