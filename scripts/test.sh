#!/usr/bin/env bash
# Builds the project and runs every test under a virtual X display.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" "$@"
cd "$build_dir"
# -noreset: without it the server resets whenever its last client leaves and drops a test
# process that is connecting at that moment (SIGPIPE).
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
    ctest --output-on-failure --timeout 600 --parallel "${JOBS:-$(nproc)}"
