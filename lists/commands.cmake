# The file commands on list items (open, rename, trash, verbs, selection).
if(TARGET pv_lists)
  target_sources(pv_lists PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/FileCommandDialogs.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FileCommandProps.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FileListCommands.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FileListKeys.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FileOpProgress.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/RenameOnDisk.cpp
  )
  target_link_libraries(pv_lists PUBLIC pv_shell)
endif()
