#!/usr/bin/env bash
# Builds the standalone program and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build-release}"
BUILD_DIR="$build_dir" BUILD_TYPE="${BUILD_TYPE:-Release}" BUILD_TARGET=Sorvani_Standalone \
    "$root/scripts/build.sh" -DSORVANI_BUILD_TESTS=OFF -DSORVANI_BUILD_BENCH=OFF
exec "$build_dir/Sorvani_artefacts/${BUILD_TYPE:-Release}/Standalone/Sorvani"
