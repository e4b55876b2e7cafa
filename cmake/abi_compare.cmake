# Compares a built library with its committed ABI baseline:
#   cmake -DABIDIFF=... -DBASELINE=abi/x.abi -DLIBRARY=libx.so -P abi_compare.cmake
# Added functions and variables are fine. Anything else abidiff reports
# fails: a removed or changed function (exit bit 8) and equally a public
# struct whose size or members changed, which abidiff reports only as a
# change (bit 4) though every host built against the old layout breaks.
if(NOT ABIDIFF)
  message(FATAL_ERROR "abidiff not found: install abigail-tools (scripts/setup.sh does)")
endif()
execute_process(COMMAND ${ABIDIFF} --no-added-syms ${BASELINE} ${LIBRARY}
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message("${report}")
  message(FATAL_ERROR "${LIBRARY} breaks the ABI of ${BASELINE} (abidiff exit ${status}). "
    "If the break is meant, raise the major version and write a new baseline with scripts/abi_baseline.sh.")
endif()
