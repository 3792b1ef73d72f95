# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Windows zip from the build and checks that it holds
# romwire-cli.exe, the README and the LICENSE side by side, and nothing else.
# Usage: cmake -DCPACK=... -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK=... -P zip_package_test.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CPACK}" -G ZIP -B "${WORK}" --config "${BUILD_DIR}/CPackConfig.cmake"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${result}\n${output}")
endif()
set(zip "${WORK}/romwire-1.00-win64.zip")
if(NOT EXISTS "${zip}")
    message(FATAL_ERROR "no ${zip}:\n${output}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${zip}" RESULT_VARIABLE result OUTPUT_VARIABLE listing)
string(REPLACE "\n" ";" entries "${listing}")
list(REMOVE_ITEM entries "")
list(SORT entries)
set(expected romwire-1.00-win64/LICENSE romwire-1.00-win64/README.md romwire-1.00-win64/romwire-cli.exe)
if(NOT result EQUAL 0 OR NOT entries STREQUAL expected)
    message(FATAL_ERROR "the zip holds\n  ${entries}\nnot\n  ${expected}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${zip}" WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result)
foreach(name IN ITEMS README.md LICENSE)
    file(SHA256 "${WORK}/romwire-1.00-win64/${name}" packed)
    file(SHA256 "${SOURCE_DIR}/${name}" original)
    if(NOT packed STREQUAL original)
        message(FATAL_ERROR "the zip's ${name} is not the source's")
    endif()
endforeach()
