#!/usr/bin/env bash
# Installs what the build needs (Debian packages), then configures and
# builds into build/. Sourced by ./run and ./test; quick when nothing changed.
# A script that sets KVRA2_BUILD_TARGETS (an array) before sourcing gets only
# those targets built; without it, everything is. KVRA2_SETUP=tool (./run)
# installs only what building and running the library and the tool need,
# and configures a new build/ without the tests and benchmarks; anything
# else (./test, CI) installs everything and builds the tests too.
set -euo pipefail

KVRA2_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KVRA2_BUILD="${KVRA2_BUILD:-$KVRA2_ROOT/build}"

KVRA2_SETUP="${KVRA2_SETUP:-test}"

# The library and the tool: the compiler and build tools, the image, font
# and PDF libraries they link (expat for fontconfig's static archive), and
# a font for fontconfig's sans-serif, which --font falls back on (the line's
# default face is built in).
KVRA2_TOOL_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libfreetype-dev libfontconfig-dev libexpat1-dev libpng-dev zlib1g-dev libdeflate-dev
  libcairo2-dev libjpeg-dev libtiff-dev libwebp-dev libzxing-dev
  fonts-dejavu-core
)

# The tests besides: GoogleTest and Google Benchmark, the lint and sanitizer
# compilers, the ABI check, the fonts the font tests find by name, the
# programs tests run as referees and clients (renderers, decoders,
# valgrind), fontTools for the built-in face's generator, and Debian's
# Python with what the Python package's tests and examples import.
KVRA2_TEST_PACKAGES=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev fonts-urw-base35
  libzbar-dev valgrind poppler-utils strace
  clang libclang-rt-14-dev clang-format clang-tidy hyperfine llvm-14
  libxml2-utils abigail-tools libzint-dev librsvg2-bin imagemagick chromium nodejs
  ghostscript python3-fonttools
  python3 python3-venv python3-setuptools python3-pip python3-pytest python3-hypothesis python3-numpy python3-pil
  python3-dask python3-distributed python3-zxing-cpp python3-zbar
)

KVRA2_PACKAGES=("${KVRA2_TOOL_PACKAGES[@]}")
if [ "$KVRA2_SETUP" != tool ]; then
  KVRA2_PACKAGES+=("${KVRA2_TEST_PACKAGES[@]}")
  # npm for zpl-renderer-js, unless the nodejs at hand brings its own (as
  # NodeSource's does, which Debian's npm cannot be installed beside).
  command -v npm >/dev/null 2>&1 || KVRA2_PACKAGES+=(npm)
fi

# The peers the benchmarks are timed against (zint's library and its CLI),
# wanted only when the benchmarks are built (KVRA2_BUILD_BENCH=OFF skips both).
KVRA2_BENCH_PACKAGES=(zint libzint-dev)
KVRA2_BUILD_BENCH="${KVRA2_BUILD_BENCH:-ON}"
KVRA2_BUILD_TESTS=ON
if [ "$KVRA2_SETUP" = tool ]; then
  KVRA2_BUILD_TESTS=OFF
  KVRA2_BUILD_BENCH=OFF
fi
if [ "$KVRA2_BUILD_BENCH" != OFF ]; then
  KVRA2_PACKAGES+=("${KVRA2_BENCH_PACKAGES[@]}")
fi

missing_packages() {
  local pkg
  for pkg in "${KVRA2_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      printf '%s\n' "$pkg"
    fi
  done
}

install_packages() {
  local missing
  mapfile -t missing < <(missing_packages)
  [ "${#missing[@]}" -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo=(sudo)
    else
      echo "error: missing packages: ${missing[*]}" >&2
      echo "install them as root with:" >&2
      echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "installing: ${missing[*]}" >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# Quiet unless there is something to say: one "building..." line on
# standard error once ninja starts real work (not its glob check), and the
# whole log only when configuring or building fails.
configure_and_build() {
  local log status=0
  log="$(mktemp "${TMPDIR:-/tmp}/kvra2-build.XXXXXX")"
  if [ ! -f "$KVRA2_BUILD/build.ninja" ]; then
    echo "configuring $KVRA2_BUILD..." >&2
    cmake -S "$KVRA2_ROOT" -B "$KVRA2_BUILD" -G Ninja -DKVRA2_BUILD_TESTS="$KVRA2_BUILD_TESTS" \
      -DKVRA2_BUILD_BENCH="$KVRA2_BUILD_BENCH" >"$log" 2>&1 || status=$?
  elif [ "$KVRA2_BUILD_TESTS" = ON ] && grep -q '^KVRA2_BUILD_TESTS:BOOL=OFF$' "$KVRA2_BUILD/CMakeCache.txt"; then
    # A tree ./run made: the tests (and benchmarks) are added to it.
    echo "configuring $KVRA2_BUILD with the tests..." >&2
    cmake -S "$KVRA2_ROOT" -B "$KVRA2_BUILD" -DKVRA2_BUILD_TESTS=ON -DKVRA2_BUILD_BENCH="$KVRA2_BUILD_BENCH" \
      >"$log" 2>&1 || status=$?
  fi
  if [ "$status" -eq 0 ]; then
    cmake --build "$KVRA2_BUILD" ${KVRA2_BUILD_TARGETS[@]+--target "${KVRA2_BUILD_TARGETS[@]}"} 2>&1 | awk -v file="$log" '
      { print > file; fflush(file) }
      !told && /^\[[0-9]+\/[0-9]+\]/ && !/Re-checking globbed directories/ {
        print "building..." > "/dev/stderr"; told = 1
      }' || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    cat "$log" >&2
    echo "error: the build failed (its log is above)" >&2
  fi
  rm -f "$log"
  return "$status"
}

# zpl-renderer-js, the ZPL renderer the writer tests rasterise with, and
# bwip-js, a peer of the encoder's tests, from the npm registry at the
# versions tests/writers/node/package-lock.json holds.
install_node_referees() {
  local folder="$KVRA2_ROOT/tests/writers/node"
  [ -d "$folder/node_modules/zpl-renderer-js" ] && [ -d "$folder/node_modules/bwip-js" ] && return 0
  (cd "$folder" && npm ci --no-audit --no-fund --silent) >&2
}

install_packages
[ "$KVRA2_SETUP" = tool ] || install_node_referees
configure_and_build
