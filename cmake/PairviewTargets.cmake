# pv_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [QT] [DBUS] [TIMEOUT s])
# One test executable in build/tests, registered with ctest.
#   QT    links QtTest, runs moc, and runs on the offscreen platform.
#   DBUS  runs the test inside its own session bus (dbus-run-session).
# Labels: plain (no Qt; built and run in every build, the sanitizer builds included) with the
# subsystem (engine, settings, decoder, cli, lists, frame), or gui (Qt, offscreen); worker marks
# the tests that CI also runs under ThreadSanitizer.
function(pv_add_test name)
  cmake_parse_arguments(T "QT;DBUS" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} pv_warnings)
  # Tests join paths with operator+ freely; at -O3, GCC 12 inlines that into memcpy calls it
  # then wrongly reports as overlapping (GCC bug 105329). The programs themselves keep the check.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${name} PRIVATE -Wno-restrict)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(T_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Qt6::Test)
  endif()
  # The target's name (not its file) so that a cross build runs it through its emulator.
  set(cmd ${name})
  if(T_DBUS)
    set(cmd dbus-run-session -- $<TARGET_FILE:${name}>)
  endif()
  add_test(NAME ${name} COMMAND ${cmd})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${T_LABELS}"
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;NO_AT_BRIDGE=1;PAIRVIEW_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(WIN32)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()
