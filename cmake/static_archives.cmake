# kvra2_static_archives(<var> <pkg-config module>...): the static archives
# of the modules and of everything they need, as one link group (so that
# their order does not matter), in <var>; empty when any has no archive.
# libm, libdl and the threads library stay shared.
function(kvra2_static_archives out)
  pkg_check_modules(KVRA2_STATIC_${out} QUIET ${ARGN})
  set(archives "")
  foreach(name IN LISTS KVRA2_STATIC_${out}_STATIC_LIBRARIES)
    if(name MATCHES "^(m|dl|pthread|rt|c)$")
      continue()
    endif()
    find_library(KVRA2_ARCHIVE_${name} NAMES lib${name}.a HINTS ${KVRA2_STATIC_${out}_STATIC_LIBRARY_DIRS})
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
