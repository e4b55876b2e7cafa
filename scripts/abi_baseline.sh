#!/usr/bin/env bash
# Writes the ABI baselines the abi_* tests compare the built libraries
# against: abi/libkvra2.abi and abi/libgdiplus-standin.abi, from build/
# (a build with debug info, RelWithDebInfo by default). Only what the
# public headers define counts: include/ for the library, the platform's
# include/ for the platform. Run it only for a release that may change the
# ABI, and commit the result with the version change it calls for.
set -euo pipefail
KVRA2_BUILD_TARGETS=(kvra2 gdiplus)
source "$(dirname "$0")/setup.sh"

# abidw [library] [public headers] [baseline]
write_baseline() {
  if ! readelf -S --wide "$1" | grep -q '\.debug_info'; then
    echo "error: $1 has no debug info; configure $KVRA2_BUILD as RelWithDebInfo or Debug" >&2
    exit 1
  fi
  # No source locations, and translation units named relative to the
  # tree: the baseline is the same from any checkout.
  abidw --exported-interfaces-only --headers-dir "$2" --drop-private-types --drop-undefined-syms \
    --no-show-locs --no-corpus-path --no-comp-dir-path "$1" |
    sed "s|path='$KVRA2_ROOT/|path='|" >"$3"
  echo "wrote $3" >&2
}

mkdir -p "$KVRA2_ROOT/abi"
write_baseline "$KVRA2_BUILD/src/libkvra2.so" "$KVRA2_ROOT/include" "$KVRA2_ROOT/abi/libkvra2.abi"
write_baseline "$KVRA2_BUILD/platform/gdiplus/libgdiplus-standin.so" "$KVRA2_ROOT/platform/gdiplus/include" \
  "$KVRA2_ROOT/abi/libgdiplus-standin.abi"
