#!/usr/bin/env bash
# wexcli forecast analogues on a copy of the demo market: the dialog's texts, the histograms and
# the analogues, the same for one worker and for several; the precision boxes lower the
# thresholds; the marks choose the pattern; nothing is stored; bad arguments are refused.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$home" "$work/copy"
copy="$work/copy"
trap 'echo "FAIL: line $LINENO" >&2' ERR
cli() { timeout 120 "$wexcli" --home "$copy" forecast analogues "$@"; }
"$wexcli" --home "$copy" list > "$work/list"
stock=$(awk -F'\t' '$2 == 1 && $3 ~ /^6/ {print substr($3, 1, 6); exit}' "$work/list")

cli "$stock" --jobs 1 > "$work/one"
cli "$stock" --jobs 3 > "$work/three"
cmp "$work/one" "$work/three"
# The span ends at the last bar, two years back from the first of its month; 84 % both.
"$wexcli" --home "$copy" bars "$stock" --market 1 > "$work/bars"
last=$(tail -1 "$work/bars" | cut -d, -f1)
from=$(( (last / 10000 - 2) * 10000 + last / 100 % 100 * 100 + 1 ))
head -1 "$work/one" | grep -Eq "^# search from=$from to=$last trend>=84 shape>=84 amplitude=[0-9]+\.\.[0-9]+ over [0-9]+$"
occurrences=$(grep '^# securitiesTested=' "$work/one" | sed 's/.*occurrences=\([0-9]*\).*/\1/')
[ "$occurrences" -gt 0 ] && [ "$occurrences" -le 1000 ]
# The dialog's texts: the security, the pattern, the market, the count, the verdict, the table
# (a header and six lines), then the statistics as wexcli screen prints them.
sed -n 2p "$work/one" | grep -q "当前证券:$stock"
sed -n 5p "$work/one" | grep -q "^找到相似的历史图形:${occurrences}$"
sed -n 6p "$work/one" | grep -Eq '^(上涨|下跌)可能性大于(下跌|上涨)。'
sed -n 7p "$work/one" | grep -q '^目标价位(最新收盘价:'
[ "$(sed -n 8,13p "$work/one" | grep -c '价位')" -eq 6 ]
sed -n 14p "$work/one" | grep -q '^# securitiesTested='
[ "$(grep '^rangeHist,' "$work/one" | cut -d, -f2)" -eq "$occurrences" ]
rows=$(( occurrences < 100 ? occurrences : 100 ))
[ "$(grep -c '^[1-4],[0-9]\{6\}.*\.\. *[0-9]\{8\}$' "$work/one")" -eq "$rows" ]
# Nothing stored by the command.
[ ! -e "$copy/analysis/Ana1.dat" ]

# The lowest precision: 72 %, at least as many analogues.
cli "$stock" --lowest --jobs 2 > "$work/lowest"
head -1 "$work/lowest" | grep -q 'trend>=72 shape>=72'
[ "$(grep '^# securitiesTested=' "$work/lowest" | sed 's/.*occurrences=\([0-9]*\).*/\1/')" -ge "$occurrences" ]
# balance.ini's thresholds.
printf '90\r\n88\r\n0\r\n' > "$copy/balance.ini"
cli "$stock" --lower > "$work/lower"
head -1 "$work/lower" | grep -q 'trend>=86 shape>=84'

# The user's marks make the pattern, first to last (two are completed by the last bar): other
# marks, another search.
n=$(wc -l < "$work/bars")
cli "$stock" --marks $((n - 100)),$((n - 30)) > "$work/marks1"
cli "$stock" --marks $((n - 60)),$((n - 40)),$((n - 10)) > "$work/marks2"
head -1 "$work/marks1" | grep -q ' over 101$'
head -1 "$work/marks2" | grep -q ' over 51$'
! cmp -s "$work/marks1" "$work/marks2" || false
! cmp -s "$work/marks1" "$work/one" || false

# Refused: both boxes, marks not loaded, one mark, no code.
! cli "$stock" --lower --lowest 2> /dev/null || false
! cli "$stock" --marks 1,99999 2> /dev/null || false
! cli "$stock" --marks 5 2> /dev/null || false
! cli 2> /dev/null || false
echo "forecast analogues test passed"
