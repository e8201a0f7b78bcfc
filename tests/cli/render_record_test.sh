#!/usr/bin/env bash
# wexcli render --record: every chart type, style, scheme and panel set of a demo market made for a
# fixed date, each drawing's canvas calls and overlay compared with the checksums recorded in
# render_record.sha256. A change to the chart code that moves one pixel or one label fails here.
# WEX_RECORD_UPDATE=1 records the checksums anew (after a change meant to alter the charts).
set -euo pipefail
wexcli="$1"
gen="$2"
template="$3"   # a built program directory: its runtime files, not its market
out="$4"
expected="$(dirname "$0")/render_record.sha256"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for f in "$template"/*; do
    case "$(basename "$f")" in
        data | stk | name* | wexcli | wexchart | wexnet) ;;
        *) [ -f "$f" ] && cp "$f" "$home/" ;;
    esac
done
"$gen" --out "$home" --build-date 20240315 >/dev/null
mkdir -p "$out"
rm -f "$out"/*.rec

rec() {
    local name="$1" code="$2"
    shift 2
    "$wexcli" --home "$home" render "$code" --out "$out/$name.png" --record "$out/$name.rec" \
        --width 1280 --height 800 "$@"
}

rec default 600004
for s in K B P; do rec "style-$s" 600004 --style "$s" --panels 4,1,3; done
for s in 0 1 2 3; do rec "scheme$s" 600004 --scheme "$s" --panels 4,1,3 --cursor 1500; done
for set in 1,2,3 4,5,6 7,8,9 10,11,12 13,14,15 16,17,18; do
    rec "panels-$set" 600004 --panels "$set" --cursor 1800
done
rec novolume 600004 --novolume --panels 0
rec gaps-levels 600004 --gaps --levels --cumulative --panels 18
for m in 0 2; do rec "ma$m" 600004 --ma "$m"; done
for z in 1 20; do rec "zoom$z" 600004 --zoom "$z" --panels 2,9,12; done
rec picture 600004 --picture 2 --scheme 1
rec ccw 600004 --type 1
rec xo 600004 --type 2
for n in 3 4 5; do rec "break$n" 600004 --type 11 --break "$n"; done
rec tower 600004 --type 12 --cursor 1500
rec relative 600004 --type 13
rec cycle 600004 --type 14 --zoom 20
rec index 000001 --market 1 --panels 4,10,11
for period in day week month; do
    rec "000965-$period-adjusted" 000965 --period "$period" --adjusted --panels 1,4,12
done
rec week-actual 000965 --period week --levels

(cd "$out" && sha256sum -- *.rec) > "$out/render_record.sha256"
if [ "${WEX_RECORD_UPDATE:-}" = 1 ]; then
    cp "$out/render_record.sha256" "$expected"
    echo "recorded $(wc -l < "$expected") drawings into $expected"
    exit 0
fi
if ! diff "$expected" "$out/render_record.sha256"; then
    echo "the drawings above differ from the recorded ones; their calls are in $out/*.rec" >&2
    exit 1
fi
echo "$(wc -l < "$expected") drawings as recorded"
