# What `cmake --install` puts where: the programs in bin/, zumbel's tool directory (the window
# module, the DOS runner and drive Z:'s install tools) in lib/zumbel/, where zumbel looks for it beside its
# binary (../lib/zumbel), the demo CD in share/zumbel/demo-cd, the manual pages, a desktop entry
# and its icon.
include(GNUInstallDirs)

# Fixed, not CMAKE_INSTALL_LIBDIR: the program finds the directory relative to its own binary,
# and Debian's multiarch libdir would put it where that lookup does not go.
set(ZUMBEL_INSTALL_TOOLS lib/zumbel)
set(ZUMBEL_INSTALL_DEMO_REL ${CMAKE_INSTALL_DATADIR}/zumbel/demo-cd)

install(TARGETS zumbel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET zumbel_window)
  install(TARGETS zumbel_window LIBRARY DESTINATION ${ZUMBEL_INSTALL_TOOLS})
endif()
if(TARGET zumbel-cd)
  install(TARGETS zumbel-cd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(PROGRAMS ${CMAKE_BINARY_DIR}/lib/zumbel/dosbox-runner DESTINATION ${ZUMBEL_INSTALL_TOOLS})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/lib/zumbel/drive-z/ DESTINATION ${ZUMBEL_INSTALL_TOOLS}/drive-z
          USE_SOURCE_PERMISSIONS)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/demo-cd/ DESTINATION ${ZUMBEL_INSTALL_DEMO_REL}
          USE_SOURCE_PERMISSIONS)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/share/zumbel-cd/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zumbel-cd)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/man/zumbel-cd.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/zumbel.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/dist/zumbel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The desktop entry names the installed paths, which are known only when installing (the
# prefix may be given to `cmake --install --prefix`).
install(CODE "
  set(ZUMBEL_INSTALL_BIN \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(ZUMBEL_INSTALL_DEMO \"\${CMAKE_INSTALL_PREFIX}/${ZUMBEL_INSTALL_DEMO_REL}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/dist/zumbel.desktop.in\"
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/zumbel.desktop\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/zumbel.desktop\")
")
