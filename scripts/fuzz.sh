#!/usr/bin/env bash
# Runs the fuzz targets of a clang build (-DWEX_FUZZ=ON): for each, its regression inputs once,
# then SECONDS of fuzzing from a copy of its seed corpus (the committed corpus stays as it is).
# usage: scripts/fuzz.sh BUILD_DIR SECONDS [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="$1"
seconds="$2"
shift 2
if [ $# -gt 0 ]; then targets=("$@"); else mapfile -t targets < <(ls fuzz/corpus); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
    bin="$dir/fuzz/$t"
    log="$work/$t.log"
    if compgen -G "fuzz/regressions/$t/*" > /dev/null; then
        if ! "$bin" fuzz/regressions/"$t"/* > "$log" 2>&1; then
            tail -n 60 "$log"
            echo "$t: a regression input fails"
            exit 1
        fi
    fi
    # Room for a data block beyond the index of the market file, and for a few hundred records.
    case "$t" in
        fuzz_block_file) maxlen=20000 ;;
        *) maxlen=8192 ;;
    esac
    mkdir -p "$work/corpus/$t"
    cp fuzz/corpus/"$t"/* "$work/corpus/$t/"
    if ! "$bin" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$work/$t-" "$work/corpus/$t" > "$log" 2>&1; then
        tail -n 60 "$log"
        mkdir -p fuzz/found
        cp "$work/$t"-* fuzz/found/ 2>/dev/null || true
        echo "$t: found a failing input, copied to fuzz/found/"
        exit 1
    fi
    echo "$t: $(tail -n 1 "$log")"
done
