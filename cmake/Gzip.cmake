# Compresses a file as Debian installs man pages and changelogs: gzip -9n, so that neither
# the file's name nor its time goes into the header and every build gives the same bytes.
# Sets OUT_VAR to the compressed file, made at build time under the current binary folder.
find_program(GZIP gzip REQUIRED)
function(furwatch_gzip out_var input)
    get_filename_component(name ${input} NAME)
    # A folder of its own, so that the copy never lands on the input.
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/gzip)
    add_custom_command(OUTPUT ${folder}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy ${input} ${folder}/${name}
        COMMAND ${GZIP} -9nf ${folder}/${name}
        DEPENDS ${input}
        COMMENT "Compressing ${name}"
        VERBATIM)
    set(${out_var} ${folder}/${name}.gz PARENT_SCOPE)
endfunction()
