# Each module's headers are reached through an include root of its own in the build tree, which
# holds nothing but a link named after the module's folder: with the root of engine/ on its
# include path a file can write "engine/spin_lottery.h" and still cannot reach "shell/...". A
# target gets a module's root by linking the module's library (PUBLIC roots travel with the link),
# so a module includes only the headers of what it links.

# kugidama_module_include_roots(TARGET PUBLIC|PRIVATE|INTERFACE FOLDER...)
# Puts the include roots of the named top-level folders on TARGET's include path.
function(kugidama_module_include_roots target scope)
    foreach(folder IN LISTS ARGN)
        set(root ${PROJECT_BINARY_DIR}/include_roots/${folder})
        set(source ${PROJECT_SOURCE_DIR}/${folder})
        # A link left by a checkout elsewhere (a moved or copied build folder) is made anew.
        set(current "")
        if(IS_SYMLINK ${root}/${folder})
            file(READ_SYMLINK ${root}/${folder} current)
        endif()
        if(NOT current STREQUAL source)
            file(REMOVE ${root}/${folder})
            file(MAKE_DIRECTORY ${root})
            file(CREATE_LINK ${source} ${root}/${folder} SYMBOLIC)
        endif()
        target_include_directories(${target} ${scope} ${root})
    endforeach()
endfunction()
