# fw_embed(<out var> <symbol> <input file>): generates a C++ source that holds
# the bytes of <input file> as fw_embedded::<symbol>[] and
# fw_embedded::<symbol>_size, and stores its path in <out var>.
function(fw_embed OUT SYMBOL INPUT)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/embedded/${SYMBOL}.cpp)
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/embedded
    COMMAND embed ${INPUT} ${SYMBOL} ${cpp}
    DEPENDS embed ${INPUT}
    COMMENT "Embedding ${SYMBOL}"
    VERBATIM)
  set(${OUT} ${cpp} PARENT_SCOPE)
endfunction()
