# The rendered pictures both front ends embed, in art/rendered/: the Qt program's resources
# (art/CMakeLists.txt) and the Windows program's (kugidama.rc) are made from this one list, and
# the build checks that every picture the reel themes' table names is in it.
set(KUGIDAMA_EMBEDDED_PICTURES
    digit_strip_red.png
    digit_strip_green.png
    digit_strip_yellow.png
    emblem_theme1.png
    emblem_theme2.png
    emblem_theme3.png
    reel_strip_theme1.png
    reel_strip_theme2.png
    reel_strip_theme3.png
)

# Writes the list as the C++ header art/embedded_pictures.h under `folder`.
function(kugidama_write_embedded_picture_names folder)
    list(LENGTH KUGIDAMA_EMBEDDED_PICTURES KUGIDAMA_EMBEDDED_PICTURE_COUNT)
    set(KUGIDAMA_EMBEDDED_PICTURE_NAMES "")
    foreach(picture IN LISTS KUGIDAMA_EMBEDDED_PICTURES)
        string(APPEND KUGIDAMA_EMBEDDED_PICTURE_NAMES "    \"${picture}\",\n")
    endforeach()
    configure_file(${PROJECT_SOURCE_DIR}/art/embedded_pictures.h.in
                   ${folder}/art/embedded_pictures.h @ONLY)
endfunction()
