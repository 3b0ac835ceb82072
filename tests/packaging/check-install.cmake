# Installs the build into a scratch prefix and checks that the desktop entry
# finds what it names: the program it runs and the icon it shows.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "install failed: ${result}")
endif()

# Named as main() names the application's desktop file, so that the shell
# matches the running window to this entry.
set(entry "${PREFIX}/share/applications/Vantorel.desktop")
if(NOT EXISTS "${entry}")
    message(FATAL_ERROR "no desktop entry at ${entry}")
endif()
file(STRINGS "${entry}" lines)

function(entry_value key out)
    foreach(line IN LISTS lines)
        if(line MATCHES "^${key}=(.*)$")
            set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "the desktop entry has no ${key}")
endfunction()

entry_value(Name name)
entry_value(Exec exec)
entry_value(Icon icon)
if(NOT name STREQUAL "Vantorel")
    message(FATAL_ERROR "Name is '${name}'")
endif()
if(NOT EXISTS "${PREFIX}/bin/${exec}")
    message(FATAL_ERROR "Exec names '${exec}', which is not installed in bin/")
endif()
foreach(icon_file IN ITEMS "256x256/apps/${icon}.png" "scalable/apps/${icon}.svg")
    if(NOT EXISTS "${PREFIX}/share/icons/hicolor/${icon_file}")
        message(FATAL_ERROR "Icon names '${icon}', but hicolor/${icon_file} is not installed")
    endif()
endforeach()
if(NOT DESKTOP_FILE_VALIDATE)
    message(FATAL_ERROR "desktop-file-validate is missing (package desktop-file-utils)")
endif()
# It exits with 0 on warnings and hints too; the entry should draw none.
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${entry}"
                RESULT_VARIABLE result OUTPUT_VARIABLE complaints ERROR_VARIABLE complaints)
if(NOT result EQUAL 0 OR NOT complaints STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate (${result}): ${complaints}")
endif()
message(STATUS "desktop entry, program and icons installed; the entry validates")
