# The Windows setup program, made by CPack's NSIS generator from the
# installed tree: `cpack -G NSIS` in the build folder (run-windows.sh does)
# writes vantorel-<version>-win64-setup.exe beside the zip. The script is
# NSIS.template.in in this folder, CPack's own being made for an
# administrator's install under Program Files.
#
# Needs makensis (Debian's nsis package, or NSIS 3 on Windows).

list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

# The install folder, the shortcuts and the uninstall entry all carry the
# product's name, without a version: a newer setup installs over an older
# one and takes its place.
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${PROJECT_NAME})
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${PROJECT_NAME})
set(CPACK_NSIS_DISPLAY_NAME ${PROJECT_NAME})
set(CPACK_NSIS_PACKAGE_NAME "${PROJECT_NAME} ${PROJECT_VERSION}")
# For the current user, without administrator rights: Windows' own place
# for such programs (FOLDERID_UserProgramFiles).
set(CPACK_NSIS_INSTALL_ROOT "$LOCALAPPDATA\\\\Programs")
set(CPACK_NSIS_INSTALLED_ICON_NAME vantorel.exe)
set(CPACK_NSIS_UNINSTALL_NAME uninstall)
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_LIST_DIR}/../vantorel.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_LIST_DIR}/../vantorel.ico)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# The template's Chinese texts are UTF-8.
set(CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-INPUTCHARSET UTF8")

# The zip and the setup share CPACK_PACKAGE_FILE_NAME; the setup's name
# gets "-setup" when CPack runs the NSIS generator.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpackoptions.cmake)

# For the shortcuts' comment and the setup's own file details.
set(CPACK_VANTOREL_FILE_DESCRIPTION "${VANTOREL_FILE_DESCRIPTION}")
set(CPACK_VANTOREL_COPYRIGHT "${VANTOREL_COPYRIGHT}")
