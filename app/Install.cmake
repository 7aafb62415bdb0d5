# The installed program: both commands, the manual, and what the desktop needs to list the
# workbench in its menu and open .asm and .zsm files with it.
install(TARGETS q5workbench RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/desktop/q5workbench.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/desktop/q5workbench.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/desktop/q5workbench-mime.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME q5workbench.xml)
