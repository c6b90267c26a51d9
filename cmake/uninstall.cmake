# Removes what the last `cmake --install` of a build folder installed, as its
# install_manifest.txt lists it, and the game's data folder (DATA_DIR under the prefix) once
# empty. Shared folders (bin/, share/applications/, the icon theme) stay. Run by the
# `uninstall` target.
if(NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} is missing (it is written by "
        "cmake --install)")
endif()
file(STRINGS "${MANIFEST}" installed)
set(folders)
foreach(file IN LISTS installed)
    set(path "$ENV{DESTDIR}${file}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing: ${path}")
        file(REMOVE "${path}")
    endif()
    # The folders from the file's own up to the data folder (<prefix>/${DATA_DIR}).
    string(FIND "${path}" "/${DATA_DIR}/" at REVERSE)
    if(at GREATER -1)
        string(LENGTH "/${DATA_DIR}" length)
        math(EXPR end "${at} + ${length}")
        string(SUBSTRING "${path}" 0 ${end} data_root)
        cmake_path(GET path PARENT_PATH folder)
        while(NOT folder STREQUAL data_root)
            list(APPEND folders "${folder}")
            cmake_path(GET folder PARENT_PATH folder)
        endwhile()
        list(APPEND folders "${data_root}")
    endif()
endforeach()
list(REMOVE_DUPLICATES folders)
# Deepest first, so a folder is empty once its children are gone.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    file(GLOB left "${folder}/*")
    if(IS_DIRECTORY "${folder}" AND NOT left)
        file(REMOVE_RECURSE "${folder}")
    endif()
endforeach()
