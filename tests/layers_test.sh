#!/usr/bin/env bash
# Each engine folder includes only its own layer and those below it, and nothing but the Qt
# programs includes app/: a header-only include upwards would otherwise build unnoticed.
set -euo pipefail
root="$1"
status=0
check() {
    local dir="$1" allowed="$2"
    local bad
    bad=$(grep -rnE '^#include "[a-z_]+/' "$root/$dir" --include='*.h' --include='*.cpp' |
        grep -vE "#include \"($allowed)/" || true)
    if [ -n "$bad" ]; then
        echo "$dir includes outside $allowed:" >&2
        echo "$bad" >&2
        status=1
    fi
}
below="core"
for layer in data session indicators chart screening forecast analysis ui; do
    check "src/${below##*|}" "$below"
    below="$below|$layer"
done
check src/ui "$below"
check src/installer "core|data|session|installer"
check qtcanvas "core|data|session|indicators|chart|qtcanvas"
check cli "core|data|session|indicators|chart|screening|forecast|analysis|installer|qtcanvas|cli"
exit $status
