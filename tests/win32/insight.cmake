# The candidate panel, the folder view and the export of the Win32 window, as real windows in
# the test's own process under wine on a virtual display (Xvfb, started by the test), held
# against pairview-cli.exe run on the same trees.
if(NOT PAIRVIEW_WIN32_WINDOW_TEST OR NOT TARGET pv_win32_insight OR NOT TARGET pairview-cli)
  return()
endif()
add_executable(pv_win32_insight_tests
  InsightWindowTest.cpp
  ${PROJECT_SOURCE_DIR}/tests/cli/CliProcessWindows.cpp
  # The window program's string table and menus.
  $<TARGET_OBJECTS:pv_win32_resources>)
target_include_directories(pv_win32_insight_tests PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/cli ${PROJECT_SOURCE_DIR}/tests/engine)
target_link_libraries(pv_win32_insight_tests PRIVATE pv_win32_insight pv_engine_testsupport
  pv_testsupport GTest::gtest_main pv_warnings)
set_target_properties(pv_win32_insight_tests PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(pv_win32_insight_tests pairview-cli)
add_test(NAME pv_win32_insight_tests
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/window-tests.sh ${PROJECT_SOURCE_DIR}/cmake/wine-run.sh
    ${PAIRVIEW_WINEPREFIX} $<TARGET_FILE:pv_win32_insight_tests>)
set_tests_properties(pv_win32_insight_tests PROPERTIES LABELS "gui;win32" TIMEOUT 600
  FIXTURES_REQUIRED wine)

# The driver of the pictures of the candidate panel and the folder view (insight-shots.sh) and
# of the window's benchmark (bench/windows/window-bench.sh).
if(TARGET pairview)
  add_executable(pv_win32_insight_driver WindowInsightDriver.cpp)
  target_include_directories(pv_win32_insight_driver PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(pv_win32_insight_driver PRIVATE -municode)
  target_link_libraries(pv_win32_insight_driver PRIVATE pv_warnings)
  set_target_properties(pv_win32_insight_driver PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endif()
