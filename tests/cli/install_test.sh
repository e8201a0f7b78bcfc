#!/usr/bin/env bash
# WexNet's installation through wexcli: the demo ".STK" files go into a copy of the demo market,
# Wexchart's loader then shows their days, and installing them again changes no day file.
set -euo pipefail
wexcli="$1"
home="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$home" "$work/copy"
copy="$work/copy"
# The trading day of each file is in its header record.
day1=$(od -An -t d4 -j 4 -N 4 "$copy/stk/demo1.STK" | tr -d ' ')
day2=$(od -An -t d4 -j 4 -N 4 "$copy/stk/demo2.STK" | tr -d ' ')
[ "$day2" -gt "$day1" ]

for args in "000016 --market 1" "000001 --market 2"; do
    # shellcheck disable=SC2086
    [ -z "$("$wexcli" --home "$copy" bars $args --from "$day1")" ]
done

out=$("$wexcli" --home "$copy" install "$copy/stk/demo1.STK" "$copy/stk/demo2.STK" "$copy/Echines.txt")
[ "$out" = "运行结束，实际安装了: 2个数据文件。" ]

for args in "000016 --market 1" "000001 --market 2"; do
    # shellcheck disable=SC2086
    "$wexcli" --home "$copy" bars $args --from "$day1" | cut -d, -f1 > "$work/dates.txt"
    printf '%s\n%s\n' "$day1" "$day2" | cmp - "$work/dates.txt"
done

(cd "$copy/data" && find . -type f -name '*.day' -print0 | sort -z | xargs -0 md5sum) > "$work/before.md5"
"$wexcli" --home "$copy" install "$copy/stk/demo1.STK" "$copy/stk/demo2.STK" > /dev/null
(cd "$copy/data" && md5sum -c --quiet "$work/before.md5")
[ "$(cd "$copy/data" && find . -type f -name '*.day' | wc -l)" -eq "$(wc -l < "$work/before.md5")" ]
[ -z "$(find "$copy/data" -name '.*')" ]  # no temporary files left
echo "install: ok"
