# The result lists: the view, its model and its item delegates (Qt Widgets).
add_library(pv_lists STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/CandidatePanel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ColumnSettings.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/FolderCoverageView.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/FileListModel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/FileListView.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/FileTypeCache.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/IconListView.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/IconTheme.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ItemTexts.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/LayoutThrottle.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/NameEditDelegate.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ReportView.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TextPool.cpp
)
target_include_directories(pv_lists PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pv_lists PUBLIC Qt6::Widgets pv_engine pv_lists_plain pv_settings pv_pathtext pv_shell_plain PRIVATE pv_warnings)
set_target_properties(pv_lists PROPERTIES AUTOMOC ON)
