# The option windows are widget code: they belong to the workbench, never to q5core.
target_sources(q5windows PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/UserDialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OptionsDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessagesWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InfoWindow.cpp)
