# Installing the editor as a package installs it: the programs into bin,
# the collections it only reads ("ICONS_XP", "Ссылки", "Textures", "fonts")
# into share/korvelin, where the editor finds them beside its bin folder, the
# desktop entry with the picture types it opens, the AppStream description,
# the application icon, the manual page of korvelin-convert and the notes
# on the licences. The working files go to the user's data folder.
include(GNUInstallDirs)
set(KV_COLLECTIONS_DIR ${CMAKE_INSTALL_DATADIR}/korvelin)
include(${CMAKE_CURRENT_LIST_DIR}/collections/Collections.cmake)
if(TARGET korvelin)
  install(TARGETS korvelin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  add_dependencies(korvelin kv_collections kv_symbol_fonts kv_textures)
endif()
install(TARGETS korvelin-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(_folder ICONS_XP Textures Ссылки fonts)
  install(DIRECTORY DESTINATION ${KV_COLLECTIONS_DIR}/${_folder})
endforeach()
# The stencil fonts, where the build generates them.
install(DIRECTORY ${CMAKE_BINARY_DIR}/fonts/ DESTINATION ${KV_COLLECTIONS_DIR}/fonts OPTIONAL
        FILES_MATCHING PATTERN "*.ttf")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/korvelin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/net.vostrela.Korvelin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/korvelin.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korvelin)
# The manual page, compressed as the manual's readers expect.
set(_kv_man ${CMAKE_BINARY_DIR}/man/korvelin-convert.1.gz)
add_custom_command(
  OUTPUT ${_kv_man}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND sh -c "gzip -9n -c \"$0\" >\"$1\"" ${CMAKE_CURRENT_LIST_DIR}/korvelin-convert.1 ${_kv_man}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/korvelin-convert.1
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(kv_manual ALL DEPENDS ${_kv_man})
install(FILES ${_kv_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
