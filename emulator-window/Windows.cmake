# The emulator window is widget code: it belongs to the workbench, never to q5core.
target_sources(q5windows PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CellNumber.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GridModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CellEditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WordGrid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegisterGrid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryGrid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MmuGrid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TerminalMemo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SevenSegmentDisplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimeSlicePump.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EmulatorWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EmulatorWindowView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EmulatorWindowControls.cpp)
