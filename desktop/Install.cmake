# Installing the editor: the program and its working folders together (it
# keeps its working files beside its executable), the command on the PATH,
# korvelin-convert, the desktop entry with the picture types it opens, and
# the application icon.
include(GNUInstallDirs)
set(KV_APP_DIR ${CMAKE_INSTALL_LIBDIR}/korvelin)
if(TARGET korvelin)
  install(TARGETS korvelin RUNTIME DESTINATION ${KV_APP_DIR})
  file(RELATIVE_PATH _kv_link_target ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/korvelin/korvelin)
  install(CODE "
    set(_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${_bin}\")
    file(REMOVE \"\${_bin}/korvelin\")
    file(CREATE_LINK \"${_kv_link_target}\" \"\${_bin}/korvelin\" SYMBOLIC)
    message(STATUS \"Installing: \${_bin}/korvelin -> ${_kv_link_target}\")")
endif()
install(TARGETS korvelin-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(_folder ICONS_XP Textures Ссылки fonts)
  install(DIRECTORY DESTINATION ${KV_APP_DIR}/${_folder})
endforeach()
# The stencil fonts, where the build generates them.
install(DIRECTORY ${CMAKE_BINARY_DIR}/fonts/ DESTINATION ${KV_APP_DIR}/fonts OPTIONAL)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/korvelin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/korvelin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
