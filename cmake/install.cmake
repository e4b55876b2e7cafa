# Installs the library, the graphics platform stand-in it draws with, their
# headers, the kvra2 tool, a CMake package (find_package(kvra2) gives
# kvra2::kvra2 for the C interface, and kvra2::legacy for the 21 legacy
# exports and the platform) and pkg-config files (kvra2, kvra2-legacy).
include(CMakePackageConfigHelpers)

set(KVRA2_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kvra2)

# Installed libraries find each other beside them. Their run paths are set
# once, at link time, and hold a build tree's folder as well: CMake would
# otherwise pad the build tree's run path with empty entries (each one the
# current folder, searched for every library loaded) to make room for the
# installed one. The tool links none of our libraries and has no run path.
set_target_properties(kvra2 PROPERTIES BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH "$ORIGIN;$ORIGIN/../platform/gdiplus")
set_target_properties(kvra2_pdf kvra2_readers PROPERTIES BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH "$ORIGIN/..;$ORIGIN/../platform/gdiplus")
set_target_properties(kvra2_tool PROPERTIES SKIP_BUILD_RPATH ON)

install(TARGETS kvra2 gdiplus kvra2_legacy
  EXPORT kvra2Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kvra2_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/tools/kvra2.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The built-in face's licence goes wherever the library does.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE.fonts DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Every header goes to the project's own folder. The C interface's sit in
# it, named <kvra2/api.h> with PREFIX/include alone on the include path, so
# that no header of the library shadows a host's own (status.h, version.h).
# The legacy exports' kvra2.h and the GDI+ stand-in's headers, with generic
# names (gdiplus.h, windows_types.h) that hosts of the legacy exports write
# as on Windows, go to a folder of their own below it, on the include path
# of the legacy component alone (kvra2::legacy, kvra2-legacy.pc).
set(KVRA2_INSTALL_HEADER_DIR ${CMAKE_INSTALL_INCLUDEDIR}/kvra2)
set(KVRA2_INSTALL_LEGACY_HEADER_DIR ${KVRA2_INSTALL_HEADER_DIR}/legacy)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/kvra2/
  DESTINATION ${KVRA2_INSTALL_HEADER_DIR}
  FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_SOURCE_DIR}/include/kvra2.h DESTINATION ${KVRA2_INSTALL_LEGACY_HEADER_DIR})
# gdiplus.h with the headers it includes.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/gdiplus/include/
  DESTINATION ${KVRA2_INSTALL_LEGACY_HEADER_DIR}
  FILES_MATCHING PATTERN "*.h")

install(EXPORT kvra2Targets NAMESPACE kvra2:: DESTINATION ${KVRA2_CMAKE_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/kvra2Config.cmake.in
  ${PROJECT_BINARY_DIR}/kvra2Config.cmake
  INSTALL_DESTINATION ${KVRA2_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kvra2ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kvra2Config.cmake ${PROJECT_BINARY_DIR}/kvra2ConfigVersion.cmake
  DESTINATION ${KVRA2_CMAKE_PACKAGE_DIR})

# The pkg-config file finds the prefix from its own folder, so that the
# tree works wherever `cmake --install --prefix` puts it.
set(KVRA2_PC_PREFIX "\${pcfiledir}")
string(REPLACE "/" ";" KVRA2_PC_DEPTH "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
foreach(component IN LISTS KVRA2_PC_DEPTH)
  string(APPEND KVRA2_PC_PREFIX "/..")
endforeach()
foreach(package kvra2 kvra2-legacy)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${package}.pc.in ${PROJECT_BINARY_DIR}/${package}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${package}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
