# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged files, before it packs them. A Debian package
# gets its manual pages compressed and the copyright and changelog that
# Debian's policy asks for; the Windows zip holds romwire-cli.exe, the
# README and the LICENSE side by side.
set(root "${CPACK_TEMPORARY_DIRECTORY}")
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# gzip as Debian wants it: best compression, no name or time stamp inside.
function(compress file)
    execute_process(COMMAND gzip -9n "${file}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gzip ${file}: ${result}")
    endif()
endfunction()

if(CPACK_GENERATOR STREQUAL "DEB")
    set(usr "${root}${CPACK_PACKAGING_INSTALL_PREFIX}")
    file(GLOB pages "${usr}/share/man/man1/*.1")
    foreach(page IN LISTS pages)
        compress("${page}")
    endforeach()
    set(doc "${usr}/share/doc/${CPACK_PACKAGE_NAME}")
    file(COPY "${CPACK_ROMWIRE_PACKAGING_DIR}/copyright" "${CPACK_ROMWIRE_PACKAGING_DIR}/changelog"
         DESTINATION "${doc}" FILE_PERMISSIONS ${readable})
    compress("${doc}/changelog")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
    file(RENAME "${root}/bin/romwire-cli.exe" "${root}/romwire-cli.exe")
    file(REMOVE_RECURSE "${root}/bin" "${root}/share")
    file(COPY "${CPACK_ROMWIRE_SOURCE_DIR}/README.md" "${CPACK_ROMWIRE_SOURCE_DIR}/LICENSE"
         DESTINATION "${root}" FILE_PERMISSIONS ${readable})
endif()
