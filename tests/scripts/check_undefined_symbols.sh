#!/usr/bin/env bash
# Fails when a built plug-in file or program has a symbol that nothing resolves at load time.
set -u
status=0
for f in "$@"; do
    if [ ! -e "$f" ]; then
        echo "missing: $f"
        status=1
        continue
    fi
    out=$(ldd -r "$f" 2>&1)
    if echo "$out" | grep -E 'undefined symbol|not found' ; then
        echo "unresolved in $f"
        status=1
    else
        echo "ok: $f"
    fi
done
exit $status
