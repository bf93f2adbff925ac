#!/usr/bin/env bash
# Builds a Release configuration and installs the plug-ins and the program where Linux hosts look:
#   scripts/install.sh            for you alone: ~/.vst3, ~/.lv2 and ~/.local/bin
#   scripts/install.sh --system   for every user: /usr/local/lib/vst3, /usr/local/lib/lv2 and
#                                 /usr/local/bin (the copy runs under sudo when not run as root)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build-release}"

sudo=""
case "${1:-}" in
    "")
        prefix="$HOME/.local"
        vst3_dir="$HOME/.vst3"
        lv2_dir="$HOME/.lv2"
        ;;
    --system)
        prefix="/usr/local"
        vst3_dir="lib/vst3"
        lv2_dir="lib/lv2"
        if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
        ;;
    *)
        echo "usage: $0 [--system]" >&2
        exit 2
        ;;
esac

BUILD_DIR="$build_dir" BUILD_TYPE="${BUILD_TYPE:-Release}" \
    "$root/scripts/build.sh" -DSORVANI_BUILD_TESTS=OFF -DSORVANI_BUILD_BENCH=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSORVANI_VST3_INSTALL_DIR="$vst3_dir" -DSORVANI_LV2_INSTALL_DIR="$lv2_dir"
$sudo cmake --install "$build_dir"
# The copy under sudo leaves its list of installed files to root; the next install writes it again.
if [ -n "$sudo" ]; then $sudo chown "$(id -u):$(id -g)" "$build_dir/install_manifest.txt"; fi
