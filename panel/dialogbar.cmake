# Dialog bar, property sheet and the progress animation (Qt Widgets).
add_library(pv_dialogbar STATIC
  PXDialogBar.cpp
  PXPropertySheet.cpp
  ProgressAnimation.cpp)
target_include_directories(pv_dialogbar PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pv_dialogbar
  PUBLIC Qt6::Widgets pv_pages pv_lists pv_settings
  PRIVATE pv_warnings)
set_target_properties(pv_dialogbar PROPERTIES AUTOMOC ON)
