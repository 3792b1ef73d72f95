# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks what lands there.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

# Each installed file, with the source file it must be a copy of.
set(desktop "${PREFIX}/${DATADIR}/applications/romwire.desktop")
set(copies
    "${desktop}" "${SOURCE_DIR}/app/romwire.desktop"
    "${PREFIX}/${DATADIR}/metainfo/romwire.metainfo.xml" "${SOURCE_DIR}/app/romwire.metainfo.xml"
    "${PREFIX}/${MANDIR}/man1/romwire.1" "${SOURCE_DIR}/app/romwire.1"
    "${PREFIX}/${MANDIR}/man1/romwire-cli.1" "${SOURCE_DIR}/cli/romwire-cli.1"
    "${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/romwire.svg" "${ICON_DIR}/romwire.svg")
foreach(size IN ITEMS 16 24 32 48 64 128 256)
    set(icon "icons/hicolor/${size}x${size}/apps/romwire.png")
    list(APPEND copies "${PREFIX}/${DATADIR}/${icon}" "${ICON_DIR}/hicolor/${size}x${size}/apps/romwire.png")
endforeach()

foreach(program IN ITEMS romwire romwire-cli)
    if(NOT EXISTS "${PREFIX}/${BINDIR}/${program}")
        message(FATAL_ERROR "not installed: ${PREFIX}/${BINDIR}/${program}")
    endif()
endforeach()
list(LENGTH copies count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET copies ${i} installed)
    list(GET copies ${j} source)
    if(NOT EXISTS "${installed}")
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
    file(SHA256 "${installed}" installed_hash)
    file(SHA256 "${source}" source_hash)
    if(NOT installed_hash STREQUAL source_hash)
        message(FATAL_ERROR "${installed} is not a copy of ${source}")
    endif()
endforeach()

file(READ "${desktop}" entry)
foreach(line IN ITEMS "[Desktop Entry]" "Type=Application" "Exec=romwire" "Icon=romwire")
    string(FIND "${entry}" "${line}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks the line ${line}")
    endif()
endforeach()
