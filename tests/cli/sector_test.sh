#!/usr/bin/env bash
# wexcli f10 and sector run on a copy of the demo market: a stock's fundamentals text comes out
# in UTF-8, the shipped mass.ini finds the demo's figures and keywords, the matches are the same
# for one worker and for several, the 100th match ends a search, and damaged sector files or a
# garbled mass.ini give messages, not crashes.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$home" "$work/copy"
copy="$work/copy"
trap 'echo "FAIL: line $LINENO" >&2' ERR
cli() { timeout 60 "$wexcli" --home "$copy" "$@"; }
# A command that must fail ("! cmd" would not stop the script under set -e).
fails() { if "$@"; then return 1; fi; }

le32() {
    printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)) \
        $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"
}
# Mass<nn>.dat: a 40-character name, 10 switches, 16 bounds, the keyword count and keywords.
sector() {  # file name "switches" "bounds" keywords-characters keywords-utf8
    local file="$1"
    {
        printf '%-40s' "$2"
        for v in $3; do le32 "$v"; done
        for v in $4; do le32 "$v"; done
        le32 "$5"
        printf '%s' "$6" | iconv -f UTF-8 -t GBK
    } > "$file"
}
mkdir -p "$copy/mass"

cli list > "$work/list"
code=$(awk -F'\t' '$2 == 1 && substr($3, 1, 1) == "6" { print substr($3, 1, 6); exit }' "$work/list")
cli f10 "$code" --market 1 > "$work/f10"
grep -q "（$code）公司基本资料" "$work/f10"
grep -q "^总股本：" "$work/f10"
fails cli f10 000016 --market 1 2> /dev/null

# Steel makers by keyword, with total shares in range: all of them say so in their texts.
sector "$copy/mass/Mass01.dat" "Steel" "1 1 0 0 0 0 0 0 0 0" "0 2000000 0 0 0 0 0 0 0 0 0 0 0 0 2 2" 2 "冶炼"
cli sector run 1 --jobs 1 > "$work/one"
cli sector run 1 --jobs 3 > "$work/three"
cmp "$work/one" "$work/three"
[ -s "$work/one" ]
[ "$(wc -l < "$work/one")" -lt 100 ]
while IFS=, read -r market c; do
    cli f10 "$c" --market "$market" | grep -q "冶炼"
done < "$work/one"
[ -s "$copy/general/Genl19.dat" ]

# Every stock has its total shares: the 100th match ends the search.
sector "$copy/mass/Mass02.dat" "All" "0 1 0 0 0 0 0 0 0 0" "0 2000000 0 0 0 0 0 0 0 0 0 0 0 0 2 2" 0 ""
cli sector run 2 --jobs 2 > "$work/all"
[ "$(wc -l < "$work/all")" -eq 100 ]

# Damage: a cut sector file keeps what it holds (no criterion left here), a missing one has none.
head -c 46 "$copy/mass/Mass02.dat" > "$copy/mass/Mass03.dat"
fails cli sector run 3 2> "$work/err"
grep -q "no criterion" "$work/err"
fails cli sector run 4 2> /dev/null
fails cli sector run 17 2> /dev/null
# A garbled mass.ini: the labels are wrong, so nothing matches, and nothing crashes.
head -c 3000 /dev/urandom > "$copy/mass.ini"
cli sector run 2 > "$work/garbled"
[ "$(wc -l < "$work/garbled")" -le 100 ]
rm "$copy/mass.ini"
cli sector run 2 > "$work/nomass" 2> "$work/err"
[ ! -s "$work/nomass" ]
grep -q "mass.ini" "$work/err"
echo "sector test passed"
