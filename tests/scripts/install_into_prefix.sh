#!/usr/bin/env bash
# Installs the build into a fresh temporary prefix, the way a user does, and fails unless every
# installed file the hosts and the user look for is in its place.
#   install_into_prefix.sh BUILD_DIR CONFIG ROOT PREFIX DESTDIR EXPECTED...
# DESTDIR is empty unless a configured install folder is absolute: it keeps such a folder inside ROOT.
set -euo pipefail
build_dir=$1 config=$2 root=$3 prefix=$4 destdir=$5
shift 5

rm -rf "$root"
DESTDIR="$destdir" cmake --install "$build_dir" ${config:+--config "$config"} --prefix "$prefix"

status=0
for f in "$@"; do
    if [ -e "$f" ]; then
        echo "installed: $f"
    else
        echo "missing: $f"
        status=1
    fi
done
exit $status
