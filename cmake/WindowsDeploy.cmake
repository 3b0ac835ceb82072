# Windows: makes the installed program run on its own. windeployqt copies
# the Qt DLLs and plugins it needs beside it, and OpenSSL's DLLs are copied
# from VANTOREL_OPENSSL_DIR when that is given.

# windeployqt lives in Qt's bin folder, beside qmake.
get_target_property(_vantorel_qmake Qt5::qmake IMPORTED_LOCATION)
get_filename_component(_vantorel_qt_bin "${_vantorel_qmake}" DIRECTORY)
find_program(VANTOREL_WINDEPLOYQT windeployqt HINTS "${_vantorel_qt_bin}" NO_DEFAULT_PATH)
if(NOT VANTOREL_WINDEPLOYQT)
    message(FATAL_ERROR "windeployqt not found in ${_vantorel_qt_bin}")
endif()

# After the program is installed, into the installed folder (which is
# cpack's staging folder when cpack runs the install). The program loads
# the SVG image plugin for its style sheet's icons without linking Qt SVG,
# so that module is asked for by name. No translator is installed.
install(CODE "
    set(_exe \"\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:vantorel>\")
    message(STATUS \"windeployqt: \${_exe}\")
    execute_process(
        COMMAND \"${VANTOREL_WINDEPLOYQT}\"
                $<IF:$<CONFIG:Debug>,--debug,--release>
                --svg --no-translations --verbose 0
                \"\${_exe}\"
        RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR \"windeployqt failed: \${_result}\")
    endif()
")

# Qt 5.15 opens OpenSSL 1.1 at run time for TLS, which the program cannot
# do without: its DLLs belong beside the program too.
set(VANTOREL_OPENSSL_DIR "" CACHE PATH
    "Folder with libssl-1_1-x64.dll and libcrypto-1_1-x64.dll to install beside the program")
if(VANTOREL_OPENSSL_DIR)
    # Given with backslashes and "..", as the presets build it from QTDIR.
    file(TO_CMAKE_PATH "${VANTOREL_OPENSSL_DIR}" _vantorel_openssl_dir)
    get_filename_component(_vantorel_openssl_dir "${_vantorel_openssl_dir}" ABSOLUTE)
    foreach(_dll libssl-1_1-x64.dll libcrypto-1_1-x64.dll)
        if(NOT EXISTS "${_vantorel_openssl_dir}/${_dll}")
            message(FATAL_ERROR "VANTOREL_OPENSSL_DIR has no ${_dll}: ${_vantorel_openssl_dir}")
        endif()
        install(FILES "${_vantorel_openssl_dir}/${_dll}" DESTINATION bin)
    endforeach()
else()
    install(CODE "message(WARNING \"OpenSSL's DLLs are not installed (VANTOREL_OPENSSL_DIR is empty): copy libssl-1_1-x64.dll and libcrypto-1_1-x64.dll beside vantorel.exe, or the program stops at start for lack of TLS.\")")
endif()
