# embed_files(<output.cpp> [PREFIX <p>] FILES <file>...): a C++ source that defines
# embedded::files, each file's bytes under PREFIX followed by its name (the last
# path element), regenerated when a file changes.
set(EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_script.cmake)

function(embed_files output)
  cmake_parse_arguments(EMBED "" "PREFIX" "FILES" ${ARGN})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DPREFIX=${EMBED_PREFIX}" "-DFILES=${EMBED_FILES}" -P ${EMBED_SCRIPT}
    DEPENDS ${EMBED_FILES} ${EMBED_SCRIPT}
    COMMENT "Embedding ${EMBED_FILES}"
    VERBATIM)
endfunction()
