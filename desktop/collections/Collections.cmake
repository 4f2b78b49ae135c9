# The starter collections, made at build time into ICONS_XP/ and Ссылки/
# beside the executable (and installed with the other collections): icons of
# the Tango icon theme (public domain) and pictures drawn by the script.
set(KV_TANGO_THEME /usr/share/icons/Tango CACHE PATH "The Tango icon theme the icon collection is made from")
set(_kv_collections_stamp ${CMAKE_BINARY_DIR}/collections.stamp)
add_custom_command(
  OUTPUT ${_kv_collections_stamp}
  COMMAND ${KV_SYSTEM_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_collections.py ${KV_TANGO_THEME} ${CMAKE_BINARY_DIR}
          ${_kv_collections_stamp}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_collections.py
  COMMENT "Making the icon collection and the picture catalog"
  VERBATIM)
add_custom_target(kv_collections ALL DEPENDS ${_kv_collections_stamp})
install(DIRECTORY ${CMAKE_BINARY_DIR}/ICONS_XP/ DESTINATION ${KV_COLLECTIONS_DIR}/ICONS_XP)
install(DIRECTORY ${CMAKE_BINARY_DIR}/Ссылки/ DESTINATION ${KV_COLLECTIONS_DIR}/Ссылки)
