# Tests that the shared libraries keep the ABI of their committed baselines
# (abi/, written by scripts/abi_baseline.sh). abidiff reads the types from
# debug info, and the baselines come from GCC's: the tests exist for builds
# with GCC and debug info, not for sanitizer builds.
find_program(KVRA2_ABIDIFF abidiff)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Debug)$"
   AND NOT (KVRA2_SANITIZE OR KVRA2_SANITIZE_THREAD OR KVRA2_BUILD_FUZZ))
  foreach(library kvra2 gdiplus)
    get_target_property(name ${library} OUTPUT_NAME)
    if(NOT name)
      set(name ${library})
    endif()
    add_test(NAME abi_lib${name}
      COMMAND ${CMAKE_COMMAND} -DABIDIFF=${KVRA2_ABIDIFF} -DBASELINE=${PROJECT_SOURCE_DIR}/abi/lib${name}.abi
        -DLIBRARY=$<TARGET_FILE:${library}> -P ${CMAKE_CURRENT_LIST_DIR}/abi_compare.cmake)
  endforeach()
endif()
