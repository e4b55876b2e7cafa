# The tool is a client of the library's public C interface: of the
# library's headers it includes only those under include/kvra2/, and it
# restates none of the library's limits.
# Run as: cmake -DSOURCE_DIR=<repository> -P check_tool_includes.cmake
file(GLOB_RECURSE tool_files "${SOURCE_DIR}/tools/*.h" "${SOURCE_DIR}/tools/*.cpp")
set(findings "")
foreach(file IN LISTS tool_files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      set(header "${CMAKE_MATCH_1}")
      # The tool's own headers, the public interface, and the system's.
      if(header MATCHES "^kvra2/")
        continue()
      endif()
      set(folder "")
      if(header MATCHES "^([^/]+)/")
        set(folder "${CMAKE_MATCH_1}")
      endif()
      if(folder AND IS_DIRECTORY "${SOURCE_DIR}/tools/${folder}")
        continue()
      endif()
      if(line MATCHES "<" AND NOT EXISTS "${SOURCE_DIR}/src/${header}" AND NOT EXISTS "${SOURCE_DIR}/include/${header}"
         AND NOT EXISTS "${SOURCE_DIR}/platform/gdiplus/include/${header}")
        continue()
      endif()
      string(APPEND findings "${file}: ${line}\n")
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
  message(FATAL_ERROR "The tool reaches past the library's public interface:\n${findings}")
endif()
