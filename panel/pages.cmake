# Folder page, options page and their layout helpers (Qt Widgets).
add_library(pv_pages STATIC
  DialogUnits.cpp
  RightEdgeLayout.cpp
  PXPage.cpp
  PXPageSelectFolder.cpp
  UriList.cpp
  PXPageAdditional.cpp)
target_include_directories(pv_pages PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pv_pages
  PUBLIC Qt6::Widgets pv_settings pv_ignoreentries pv_engine pv_pathtext
  PRIVATE pv_filedialog pv_warnings)
set_target_properties(pv_pages PROPERTIES AUTOMOC ON)
