#!/usr/bin/env bash
# Configures and builds the project into $BUILD_DIR (default: build/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

build_dir="${BUILD_DIR:-$root/build}"
build_type="${BUILD_TYPE:-Debug}"
jobs="${JOBS:-$(nproc)}"

# Lets ccache reuse objects between checkouts of the project.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"

cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" "$@"
cmake --build "$build_dir" --parallel "$jobs" ${BUILD_TARGET:+--target $BUILD_TARGET}
