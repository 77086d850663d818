add_library(pv_frame STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/ContentProgressPane.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/KeyIndicators.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ListInsight.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PXMainFrame.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PXMainFrameMenu.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PXMainFrameRun.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ResultEvent.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ResultsExport.cpp)
target_include_directories(pv_frame PUBLIC ${PROJECT_SOURCE_DIR})
find_package(X11 REQUIRED)
target_link_libraries(pv_frame
  PUBLIC Qt6::Widgets pv_dialogbar pv_pages pv_lists pv_frame_plain pv_pathtext pv_comparesettings pv_report pv_filedialog
  PRIVATE X11::X11 pv_warnings)
set_target_properties(pv_frame PROPERTIES AUTOMOC ON)
