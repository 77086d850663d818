# The window program: CPXApp, main and the program's icon.
add_executable(pairview
  main.cpp
  PXApp.cpp
  SettingsNotice.cpp
  ${PROJECT_SOURCE_DIR}/res/icons/icons.qrc)
target_link_libraries(pairview PRIVATE pv_frame pv_about pv_startup pv_warnings)
target_compile_definitions(pairview PRIVATE PAIRVIEW_VERSION="${PROJECT_VERSION}")
set_target_properties(pairview PROPERTIES AUTOMOC ON AUTORCC ON)
