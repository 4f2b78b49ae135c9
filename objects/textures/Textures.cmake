# The textures of the texture fill, drawn at build time into Textures/ beside
# the executable (and installed with the editor's working folders).
set(_kv_texture_files bricks.bmp checks.bmp waves.bmp sand.bmp)
set(_kv_texture_outputs)
foreach(_t ${_kv_texture_files})
  list(APPEND _kv_texture_outputs ${CMAKE_BINARY_DIR}/Textures/${_t})
endforeach()
add_custom_command(
  OUTPUT ${_kv_texture_outputs}
  COMMAND ${KV_SYSTEM_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_textures.py ${CMAKE_BINARY_DIR}/Textures
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_textures.py
  COMMENT "Drawing the textures"
  VERBATIM)
add_custom_target(kv_textures ALL DEPENDS ${_kv_texture_outputs})
install(FILES ${_kv_texture_outputs} DESTINATION ${KV_COLLECTIONS_DIR}/Textures OPTIONAL)
