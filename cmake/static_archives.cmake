# kvra2_static_archives(<var> <pkg-config module>...): the static archives
# of the modules and of everything they need, as one link group (so that
# their order does not matter), in <var>; empty when any has no archive.
# libm, libdl and the threads library stay shared.
function(kvra2_static_archives out)
  # pkg-config's answers are kept per prefix: one prefix per module list.
  string(MAKE_C_IDENTIFIER "KVRA2_STATIC_${ARGN}" prefix)
  pkg_check_modules(${prefix} QUIET ${ARGN})
  set(archives "")
  foreach(name IN LISTS ${prefix}_STATIC_LIBRARIES)
    if(name MATCHES "^(m|dl|pthread|rt|c)$")
      continue()
    endif()
    find_library(KVRA2_ARCHIVE_${name} NAMES lib${name}.a HINTS ${${prefix}_STATIC_LIBRARY_DIRS})
    if(NOT KVRA2_ARCHIVE_${name})
      message(STATUS "no static lib${name}: ${ARGN} stay shared")
      set(${out} "" PARENT_SCOPE)
      return()
    endif()
    list(APPEND archives ${KVRA2_ARCHIVE_${name}})
  endforeach()
  list(REMOVE_DUPLICATES archives)
  if(NOT archives)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  # One item, so that CMake's removal of repeated link items leaves it whole.
  list(JOIN archives "," joined)
  set(${out} "-Wl,--start-group,${joined},--end-group" PARENT_SCOPE)
endfunction()

# kvra2_tool_libraries(<var> MODULES <pkg-config module>... SHARED <target>...):
# for the kvra2 tool, the modules' static archives when KVRA2_STATIC_TOOL is
# on and every one is installed, else the shared targets.
function(kvra2_tool_libraries out)
  cmake_parse_arguments(ARG "" "" "MODULES;SHARED" ${ARGN})
  set(libraries "")
  if(KVRA2_STATIC_TOOL)
    kvra2_static_archives(libraries ${ARG_MODULES})
  endif()
  if(NOT libraries)
    set(libraries ${ARG_SHARED})
  endif()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()
