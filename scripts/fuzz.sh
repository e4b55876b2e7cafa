#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for
# SECONDS (default 60), all at once, on a scratch copy of its committed seed
# corpus in fuzz/corpus/: scripts/fuzz.sh [SECONDS [TARGET...]], every
# target of the list below by default. What each run adds stays in
# build-fuzz/scratch/<target>/ until that target runs again
# (scripts/fuzz_coverage.sh reads it). Fails when any target finds
# anything; the input that did it is left in build-fuzz/findings/. No input
# may allocate more than 256 MB at once: sizes the platform refuses must
# cost nothing.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
targets=(fuzz_bitpattern fuzz_gs1 fuzz_create_code fuzz_tool_options fuzz_gs1_check fuzz_gs1_reading fuzz_svg_output
  fuzz_png_output fuzz_png_encoder fuzz_api_buffers fuzz_png_reader fuzz_jpeg_reader fuzz_tiff_reader
  fuzz_netpbm_reader fuzz_webp_reader fuzz_verify_file)
[ $# -gt 1 ] && targets=("${@:2}")

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DKVRA2_BUILD_FUZZ=ON -DKVRA2_BUILD_TESTS=OFF -DKVRA2_BUILD_BENCH=OFF >&2
fi
cmake --build "$build" --target "${targets[@]}" >&2

scratch="$build/scratch"
findings="$build/findings"
mkdir -p "$findings"
# fontconfig keeps its configuration's pointers as offsets; see lsan.supp.
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp"

pids=()
for target in "${targets[@]}"; do
  rm -rf "${scratch:?}/$target" "$findings/$target-"*
  mkdir -p "$scratch/$target"
  cp "$root/fuzz/corpus/$target/"* "$scratch/$target/"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=512 -timeout=10 -malloc_limit_mb=256 \
    -artifact_prefix="$findings/$target-" "$scratch/$target" >"$build/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${targets[$i]}: $(grep -o 'Done [0-9]* runs' "$build/${targets[$i]}.log"), nothing found" >&2
  else
    echo "${targets[$i]}: FINDING, see $build/${targets[$i]}.log" >&2
    grep -A1 '^\*\*\*\|ERROR:\|SUMMARY:' "$build/${targets[$i]}.log" | head -20 >&2
    failed=1
  fi
done
exit "$failed"
