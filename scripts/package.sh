#!/usr/bin/env bash
# Sets up, builds and makes the Debian package of Wexchart and WexNet in build/.
# Install it with: sudo apt install ./build/wexchart_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
(cd build && cpack -G DEB)
ls -l build/wexchart_*.deb
