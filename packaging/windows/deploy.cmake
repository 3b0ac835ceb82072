# Windows: the installed program runs on its own, from a folder a user
# unzips anywhere: vantorel.exe with everything it loads beside it.

# Qt Network opens OpenSSL at run time for TLS, which the program cannot do
# without: Qt 5.15.8 as Debian patches it opens OpenSSL 3
# (libssl-3-x64.dll), Qt 5.15.2 from Qt's installer OpenSSL 1.1
# (libssl-1_1-x64.dll). Whichever the folder holds is installed.
set(VANTOREL_OPENSSL_DIR "${VANTOREL_OPENSSL_DIR}" CACHE PATH
    "Folder with OpenSSL's libssl-*-x64.dll and libcrypto-*-x64.dll to install beside the program")
if(VANTOREL_OPENSSL_DIR)
    # Given with backslashes and "..", as the presets build it from QTDIR.
    file(TO_CMAKE_PATH "${VANTOREL_OPENSSL_DIR}" _vantorel_openssl_dir)
    get_filename_component(_vantorel_openssl_dir "${_vantorel_openssl_dir}" ABSOLUTE)
    set(VANTOREL_OPENSSL_DLLS)
    foreach(_library libssl libcrypto)
        file(GLOB _dll "${_vantorel_openssl_dir}/${_library}-*-x64.dll")
        list(LENGTH _dll _count)
        if(NOT _count EQUAL 1)
            message(FATAL_ERROR "VANTOREL_OPENSSL_DIR should hold one ${_library}-*-x64.dll, "
                                "not ${_count}: ${_vantorel_openssl_dir}")
        endif()
        list(APPEND VANTOREL_OPENSSL_DLLS ${_dll})
    endforeach()
    install(FILES ${VANTOREL_OPENSSL_DLLS} DESTINATION ${VANTOREL_INSTALL_BINDIR})
else()
    install(CODE "message(WARNING \"OpenSSL's DLLs are not installed (VANTOREL_OPENSSL_DIR is empty): copy libssl-*-x64.dll and libcrypto-*-x64.dll beside vantorel.exe, or the program stops at start for lack of TLS.\")")
endif()

if(NOT CMAKE_CROSSCOMPILING)
    # A Qt kit from Qt's installer: its windeployqt (in the kit's bin, beside
    # qmake) copies the Qt DLLs, the plugins and, with MinGW, the compiler's
    # runtime it finds through g++ on PATH. The program loads the SVG image
    # plugin for its style sheet's icons without calling Qt SVG, so that
    # module is asked for by name. No translator is installed.
    get_target_property(_vantorel_qmake Qt5::qmake IMPORTED_LOCATION)
    get_filename_component(_vantorel_qt_bin "${_vantorel_qmake}" DIRECTORY)
    find_program(VANTOREL_WINDEPLOYQT windeployqt HINTS "${_vantorel_qt_bin}" NO_DEFAULT_PATH)
    if(NOT VANTOREL_WINDEPLOYQT)
        message(FATAL_ERROR "windeployqt not found in ${_vantorel_qt_bin}")
    endif()
    install(CODE "
        set(_exe \"\${CMAKE_INSTALL_PREFIX}/${VANTOREL_INSTALL_BINDIR}/$<TARGET_FILE_NAME:vantorel>\")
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
    return()
endif()

# Cross-built with packaging/windows/toolchain.sh's Qt (and
# packaging/windows/qtwebsockets.sh's module), which has no windeployqt:
# what the program loads is named here, and nothing else. The Qt libraries:
# the five it links, and Qt SVG, which the SVG plugins link.
set(_vantorel_qt_dlls)
foreach(_module Core Gui Widgets Network WebSockets Svg)
    list(APPEND _vantorel_qt_dlls $<TARGET_FILE:Qt5::${_module}>)
endforeach()
install(FILES ${_vantorel_qt_dlls} DESTINATION ${VANTOREL_INSTALL_BINDIR})

# The plugins, in the folders Qt looks for them beside the program: the
# Windows platform, the native Windows style under the style sheet, and the
# SVG image and icon engines that draw the style sheet's icons.
foreach(_plugin platforms:QWindowsIntegrationPlugin styles:QWindowsVistaStylePlugin
                imageformats:QSvgPlugin iconengines:QSvgIconPlugin)
    string(REPLACE ":" ";" _plugin "${_plugin}")
    list(GET _plugin 0 _folder)
    list(GET _plugin 1 _target)
    install(FILES $<TARGET_FILE:Qt5::${_target}> DESTINATION ${VANTOREL_INSTALL_BINDIR}/${_folder})
endforeach()

# The compiler's runtime, of the posix thread model the toolchain uses.
set(_vantorel_runtime_dlls)
foreach(_dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
                    OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${_dll} is")
    endif()
    get_filename_component(_path "${_path}" REALPATH)
    list(APPEND _vantorel_runtime_dlls ${_path})
endforeach()
install(FILES ${_vantorel_runtime_dlls} DESTINATION ${VANTOREL_INSTALL_BINDIR})

# `cmake --install --strip` and cpack strip the program; the DLLs copied
# above carry their symbols too, a third of their size.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        file(GLOB_RECURSE _dlls \"\${CMAKE_INSTALL_PREFIX}/${VANTOREL_INSTALL_BINDIR}/*.dll\")
        foreach(_dll \${_dlls})
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${_dll}\" RESULT_VARIABLE _result)
            if(NOT _result EQUAL 0)
                message(FATAL_ERROR \"could not strip \${_dll}\")
            endif()
        endforeach()
    endif()
")
