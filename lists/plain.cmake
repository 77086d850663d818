add_library(pv_lists_plain STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/GlobMatch.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/RecordSort.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/UnreadReasonText.cpp
)
target_include_directories(pv_lists_plain PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pv_lists_plain PUBLIC pv_engine PRIVATE pv_warnings)
