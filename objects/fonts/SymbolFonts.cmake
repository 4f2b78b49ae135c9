# The symbol faces (the four platform faces and the seven stencil faces) are
# built from Debian's free fonts into fonts/ beside the executable.
set(KV_SYMBOL_FONT_FILES webdings.ttf wingding.ttf wingdng2.ttf wingdng3.ttf
    smilly.ttf almanac.ttf confetti.ttf Runnn___.ttf starsplt.ttf cw_caria.ttf smilf___.ttf)
# FontForge's module (and PIL of the textures) belong to the system's Python,
# not to any other one on the PATH.
find_program(KV_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(_kv_fonts_dir ${CMAKE_BINARY_DIR}/fonts)
set(_kv_font_outputs)
foreach(_f ${KV_SYMBOL_FONT_FILES})
  list(APPEND _kv_font_outputs ${_kv_fonts_dir}/${_f})
endforeach()
add_custom_command(
  OUTPUT ${_kv_font_outputs}
  # FontForge talks a lot on the way; its words go to a log, shown when it fails.
  COMMAND sh -c "\"$0\" \"$1\" \"$2\" \"$3\" >\"$4\" 2>&1 || { tail -n 5 \"$4\"; exit 1; }"
          ${KV_SYSTEM_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_symbol_fonts.py
          ${CMAKE_CURRENT_LIST_DIR}/glyphs.tsv ${_kv_fonts_dir} ${CMAKE_BINARY_DIR}/symbol_fonts.log
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_symbol_fonts.py ${CMAKE_CURRENT_LIST_DIR}/glyphs.tsv
  COMMENT "Building the symbol fonts"
  VERBATIM)
add_custom_target(kv_symbol_fonts ALL DEPENDS ${_kv_font_outputs})
