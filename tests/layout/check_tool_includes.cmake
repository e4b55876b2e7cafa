# The tool stands on the library's core alone: of the library's internals it
# includes one header, and it restates none of the library's limits.
# Run as: cmake -DSOURCE_DIR=<repository> -P check_tool_includes.cmake
file(GLOB_RECURSE tool_files "${SOURCE_DIR}/tools/*.h" "${SOURCE_DIR}/tools/*.cpp")
set(library_folders "core|input|encoder|render|interface")
set(findings "")
foreach(file IN LISTS tool_files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "\"(src/)?(${library_folders})/([^\"]+)\"")
      if(NOT CMAKE_MATCH_2 STREQUAL "core" OR NOT CMAKE_MATCH_3 STREQUAL "kvra2_core.h")
        string(APPEND findings "${file}: ${line}\n")
      endif()
    endif()
  endforeach()
  # A limit written as a number: the data text (99), the font name (31) and
  # the encoded text (100), compared or named beside a length.
  file(STRINGS "${file}" numbers REGEX "(size\\(\\)|length|Longest|longest).*[^0-9.x](99|31|100)([^0-9.]|$)")
  foreach(line IN LISTS numbers)
    string(APPEND findings "${file}: limit restated: ${line}\n")
  endforeach()
endforeach()
if(findings)
  message(FATAL_ERROR "The tool reaches past the library's core:\n${findings}")
endif()
