# embed_files(<output.cpp> <file>...): a C++ source that defines embedded::files,
# the bytes of each file under its bare name, regenerated when a file changes.
set(EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_script.cmake)

function(embed_files output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DFILES=${ARGN}" -P ${EMBED_SCRIPT}
    DEPENDS ${ARGN} ${EMBED_SCRIPT}
    COMMENT "Embedding ${ARGN}"
    VERBATIM)
endfunction()
