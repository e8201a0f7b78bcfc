#!/usr/bin/env bash
# Sets up, builds and starts Wexchart on the bundled demo market.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
home="$PWD/build/wexchart"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Wexchart is a desktop program and needs a desktop session (DISPLAY is not set)." >&2
    echo "Without one it still runs on a virtual screen:" >&2
    echo "  xvfb-run -s '-screen 0 1920x1080x24' $home/wexchart" >&2
    exit 1
fi
exec "$home/wexchart"
