# The Windows build's test support: GoogleTest compiled from Debian's sources with the same
# toolchain, and one wineserver shared by the whole test run.

set(PAIRVIEW_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
  "GoogleTest's sources, built with the Windows toolchain")
if(NOT EXISTS ${PAIRVIEW_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${PAIRVIEW_GTEST_SOURCE_DIR} "
    "(Debian's googletest package; tools/setup-debian.sh installs it)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${PAIRVIEW_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# (its own CMake files name the targets GTest::gtest and GTest::gtest_main)

# Every test under wine requires the fixture `wine`: ctest starts one persistent wineserver (and
# creates the prefix on the first run) before the first of them and stops it after the last.
# The prefix is the one the toolchain's emulator uses.
set(PAIRVIEW_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
add_test(NAME wine_start COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/wine-server.sh ${PAIRVIEW_WINEPREFIX} start)
add_test(NAME wine_stop COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/wine-server.sh ${PAIRVIEW_WINEPREFIX} stop)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300 LABELS wine)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60 LABELS wine)
