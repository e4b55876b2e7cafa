#!/usr/bin/env bash
# Fails every allocation of a first render with a text line, one run each
# (once, and from then on), cold and with the font answers kept, then every
# allocation of whole tool runs (text and GS1 labels, cold and warm), and
# prints the outcome counts. The test suite samples the same sweeps.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
cd "$KVRA2_BUILD"
KVRA2_OOM_WHOLE_SWEEP=1 ctest --output-on-failure --verbose -R '^(Fonts/OutOfMemory|Tool/ToolOutOfMemory)\.' |
  grep -E 'makes [0-9]+ allocations|points,|allocation [0-9]+:|allocations;|Passed|Failed'
