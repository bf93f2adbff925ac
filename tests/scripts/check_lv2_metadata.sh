#!/usr/bin/env bash
# Fails when an LV2 bundle's data holds an empty address (<> names the data file itself, which
# hosts then show as the maker's e-mail or homepage) or lacks the maker's homepage.
#   check_lv2_metadata.sh BUNDLE HOMEPAGE
set -u
bundle=$1 homepage=$2
status=0
if grep -n '<>' "$bundle"/*.ttl; then
    echo "empty address in $bundle"
    status=1
fi
if ! grep -q "foaf:homepage <$homepage>" "$bundle/dsp.ttl"; then
    echo "no maker homepage <$homepage> in $bundle/dsp.ttl"
    status=1
fi
exit $status
