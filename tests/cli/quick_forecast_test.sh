#!/usr/bin/env bash
# wexcli forecast-db build and forecast quick on a copy of the demo market: the summary, the
# same files for one worker and two, a stopped build (Ctrl-C) resumed to the same files, the
# projected bars starting from the last close, the daily-change table, bad arguments refused.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'echo "FAIL: line $LINENO" >&2' ERR
cp -r "$home" "$work/home"
cli() { timeout 300 "$wexcli" --home "$work/home" "$@"; }
sums() { (cd "$work/home/dat0" && sha256sum -- * && cat ../temp.ini) ; }

# Nothing built yet: no record, an empty forecast, the hint on stderr.
cli forecast quick 600004 --market 1 > "$work/none" 2> "$work/none.err"
[ "$(cat "$work/none")" = "step,open,high,low,close" ]
grep -q "forecast-db build" "$work/none.err"
if cli forecast-db build --resume > /dev/null 2>&1; then
    echo "a resume without a stopped build succeeded" >&2
    exit 1
fi

cli forecast-db build --jobs 1 > "$work/summary1"
for key in securities "coded bars" files records; do
    grep -Eq "^$key [1-9][0-9]*$" "$work/summary1"
done
grep -q "^next position 0$" "$work/summary1"
[ "$(grep '^files ' "$work/summary1" | cut -d' ' -f2)" -eq "$(ls "$work/home/dat0" | wc -l)" ]
sums > "$work/sums1"
cli forecast-db build --jobs 2 > "$work/summary2"
cmp "$work/summary1" "$work/summary2"
sums | cmp - "$work/sums1"

# Stopped half-way by Ctrl-C, then resumed: the files of one run.
timeout -s INT 0.3 "$wexcli" --home "$work/home" forecast-db build --jobs 1 > "$work/stopped" \
    2> "$work/stopped.err" || true
if grep -q "^next position [1-9]" "$work/stopped"; then
    grep -q "resume" "$work/stopped.err"
    cli forecast-db build --resume --jobs 2 > /dev/null
else
    # Interrupted before the build began (or after it ended): build it whole.
    cli forecast-db build > /dev/null
fi
sums | cmp - "$work/sums1"

# A bad marker: a position past the list builds nothing and ends with 0.
printf ' 99999         1             1 \r\n' > "$work/home/temp.ini"
cli forecast-db build --resume > "$work/past"
grep -q "^coded bars 0$" "$work/past"
grep -q "^next position 0$" "$work/past"

# The forecast of a stock: 20 - o bars, the first close one recorded step from the last close,
# the table with 5 - o rows of ten counts.
cli bars 600004 --market 1 > "$work/bars"
cli forecast quick 600004 --market 1 > "$work/quick" 2> "$work/quick.err"
[ "$(head -1 "$work/quick")" = "step,open,high,low,close" ]
steps=$(awk '/^$/ { exit } NR > 1' "$work/quick" | wc -l)
[ "$steps" -ge 16 ] && [ "$steps" -le 20 ]
rows=$(awk 'f && NR > 1 { n++ } /^day,/ { f = 1 } END { print n + 0 }' "$work/quick")
[ "$rows" -eq $((steps - 15)) ]
grep -q "^day,-4%,-3%,-2%,-1%,0%,1%,2%,3%,4%,5%$" "$work/quick"
awk -F, 'NR > 1 && NF == 5 && !($3 >= $5 && $4 <= $5 && $5 > 0) { exit 1 }' "$work/quick"
last=$(tail -1 "$work/bars" | cut -d, -f5)
first=$(sed -n 2p "$work/quick" | cut -d, -f5)
awk -v a="$last" -v b="$first" 'BEGIN { d = (b - a) / a; exit !(d > -0.2 && d < 0.2) }'
cli forecast quick 600004 --market 1 | cmp - "$work/quick"

# The chart of type 3: the table's bucket labels and day rows are drawn; without a database
# only the real bars.
if "$wexcli" 2>&1 | grep -q "render CODE"; then
    cli render 600004 --market 1 --type 3 --out "$work/quick.png" --record "$work/quick.rec"
    [ -s "$work/quick.png" ]
    grep -q '^text .* "-4%"$' "$work/quick.rec"
    [ "$(grep -c '^text .* "5%"$' "$work/quick.rec")" -eq 1 ]
    mv "$work/home/dat0" "$work/dat0.kept"
    cli render 600004 --market 1 --type 3 --out "$work/bare.png" --record "$work/bare.rec"
    if grep -q '"-4%"' "$work/bare.rec"; then exit 1; fi
    mv "$work/dat0.kept" "$work/home/dat0"
fi

# Refused: no code, a short series.
if cli forecast quick > /dev/null 2>&1; then exit 1; fi
to=$(sed -n 30p "$work/bars" | cut -d, -f1)
if cli forecast quick 600004 --market 1 --to "$to" > /dev/null 2>&1; then exit 1; fi
echo ok
