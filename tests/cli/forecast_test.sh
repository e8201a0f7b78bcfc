#!/usr/bin/env bash
# wexcli forecast cycle on the demo market: one row per bar from the window's first bar to the
# last slot of the arrays, the real closes as `bars` prints them, the forecast in its range;
# a window ending at a bar, a series too short for the window, bad arguments refused.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'echo "FAIL: line $LINENO" >&2' ERR
cli() { timeout 60 "$wexcli" --home "$home" "$@"; }
code=600004
length=250  # 周期趋势资料长度 of the shipped wextj.ini

cli bars "$code" --market 1 > "$work/bars"
last=$(wc -l < "$work/bars")
[ "$last" -gt "$length" ]
cli forecast cycle "$code" --market 1 > "$work/cycle"
[ "$(head -1 "$work/cycle")" = "bar,date,close,forecast" ]
first=$((last - length + 1))
[ "$(sed -n 2p "$work/cycle" | cut -d, -f1)" = "$first" ]
[ "$(tail -1 "$work/cycle" | cut -d, -f1)" = 2288 ]
[ "$(wc -l < "$work/cycle")" -eq $((2288 - first + 2)) ]
# The loaded rows carry the bars' dates and closes; the rows after them none.
cmp <(tail -n +2 "$work/cycle" | awk -F, -v l="$last" '$1 <= l { print $2 "," $3 }') \
    <(tail -n "$length" "$work/bars" | cut -d, -f1,5)
awk -F, -v l="$last" 'NR > 1 && $1 > l && ($2 != "" || $3 != "") { exit 1 }' "$work/cycle"
awk -F, 'NR > 1 && ($4 < 0.01 || $4 > 1000000) { exit 1 }' "$work/cycle"
# Before the first pivot the forecast is the close; after the last bar it moves.
[ "$(sed -n 2p "$work/cycle" | cut -d, -f3)" = "$(sed -n 2p "$work/cycle" | cut -d, -f4)" ]
[ "$(awk -F, -v l="$last" 'NR > 1 && $1 > l { print $4 }' "$work/cycle" | sort -u | wc -l)" -gt 10 ]
cli forecast cycle "$code" --market 1 | cmp - "$work/cycle"

# A window ending 100 bars early models the real bars after its end.
end=$((last - 100))
cli forecast cycle "$code" --market 1 --end "$end" > "$work/end"
[ "$(sed -n 2p "$work/end" | cut -d, -f1)" = $((end - length + 1)) ]
[ "$(awk -F, -v e="$end" -v l="$last" '$1 > e && $1 <= l && $3 != $4' "$work/end" | wc -l)" -ge 95 ]

# Fewer bars than the window: the last close continued, the warning, a failure status.
to=$(sed -n 100p "$work/bars" | cut -d, -f1)
if cli forecast cycle "$code" --market 1 --to "$to" > "$work/short" 2> "$work/err"; then
    echo "a short series succeeded" >&2
    exit 1
fi
[ -s "$work/err" ]
close=$(sed -n 100p "$work/bars" | cut -d, -f5)
[ "$(awk -F, 'NR > 1 && $1 >= 100 { print $4 }' "$work/short" | sort -u)" = "$close" ]

# Refused: a bar that is not loaded, no code, another forecast.
for bad in "cycle $code --end 0" "cycle $code --end $((last + 1))" "cycle $code --end x" "cycle" \
           "tomorrow $code" ""; do
    # shellcheck disable=SC2086
    if cli forecast $bad > /dev/null 2>&1; then
        echo "accepted: forecast $bad" >&2
        exit 1
    fi
done
echo "forecast test passed"
