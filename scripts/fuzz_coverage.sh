#!/usr/bin/env bash
# Line coverage of the fuzz corpora, per folder of our own code (src/,
# platform/, tools/; every file the targets or the tool link): builds the fuzz targets with clang's source-based
# coverage into build-fuzz/coverage/, runs each once over its committed
# seeds and what the last scripts/fuzz.sh run added to them
# (build-fuzz/scratch/), merges the profiles with llvm-profdata and prints
# a table from llvm-cov's per-file report.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz/coverage"
targets=(fuzz_bitpattern fuzz_gs1 fuzz_create_code fuzz_tool_options fuzz_gs1_check fuzz_svg_output
  fuzz_png_output fuzz_png_encoder fuzz_png_reader fuzz_jpeg_reader fuzz_tiff_reader fuzz_netpbm_reader
  fuzz_verify_file)
profdata="$(command -v llvm-profdata-14 || command -v llvm-profdata)"
llvmcov="$(command -v llvm-cov-14 || command -v llvm-cov)"

if [ ! -f "$build/build.ninja" ]; then
  coverage="-fprofile-instr-generate -fcoverage-mapping"
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DKVRA2_BUILD_FUZZ=ON -DKVRA2_BUILD_TESTS=OFF -DKVRA2_BUILD_BENCH=OFF \
    "-DCMAKE_C_FLAGS=$coverage" "-DCMAKE_CXX_FLAGS=$coverage" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate" "-DCMAKE_SHARED_LINKER_FLAGS=-fprofile-instr-generate" >&2
fi
# The tool too, never run, so that its files no target reaches count as
# uncovered instead of missing from the table.
cmake --build "$build" --target "${targets[@]}" kvra2_tool >&2

profiles="$build/profiles"
rm -rf "$profiles"
mkdir -p "$profiles"
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp"
objects=()
for target in "${targets[@]}"; do
  corpora=("$root/fuzz/corpus/$target")
  [ -d "$root/build-fuzz/scratch/$target" ] && corpora+=("$root/build-fuzz/scratch/$target")
  # -runs=0: every input of the corpora once, no new ones.
  LLVM_PROFILE_FILE="$profiles/$target-%p.profraw" \
    "$build/fuzz/$target" -runs=0 -max_len=512 -timeout=10 "${corpora[@]}" >"$profiles/$target.log" 2>&1 ||
    { echo "error: $target failed on its corpus, see $profiles/$target.log" >&2; exit 1; }
  echo "$target: $(grep -o 'INITED[^,]*\|Done [0-9]* runs' "$profiles/$target.log" | tail -1)" >&2
  objects+=(-object "$build/fuzz/$target")
done
# The platform is a shared library of its own.
objects+=(-object "$(ls "$build"/platform/gdiplus/libgdiplus-standin.so.* | head -1)" -object "$build/tools/kvra2")
"$profdata" merge -sparse "$profiles"/*.profraw -o "$profiles/merged.profdata"

# llvm-cov's per-file summary, summed per folder of the tree.
"$llvmcov" export -format=text -summary-only --instr-profile="$profiles/merged.profdata" "${objects[@]}" \
  --ignore-filename-regex='^/usr/|/tests/|/fuzz/|/build-fuzz/' 2>/dev/null |
  python3 -c '
import json, sys
root = sys.argv[1] + "/"
rows = {name: [0, 0] for name in ("src/", "platform/", "platform/: PNG encoder", "tools/", "all")}
for entry in json.load(sys.stdin)["data"][0]["files"]:
    name = entry["filename"]
    if not name.startswith(root):
        continue
    name = name[len(root):]
    lines = entry["summary"]["lines"]
    folders = [name.split("/")[0] + "/", "all"]
    if name.startswith("platform/gdiplus/src/png_encoder"):
        folders.append("platform/: PNG encoder")
    for folder in folders:
        if folder in rows:
            rows[folder][0] += lines["count"]
            rows[folder][1] += lines["covered"]
print("%-24s %7s %7s %7s" % ("folder", "lines", "covered", "cover"))
for folder, (count, covered) in rows.items():
    if count:
        print("%-24s %7d %7d %6.1f%%" % (folder, count, covered, 100.0 * covered / count))
' "$root"
