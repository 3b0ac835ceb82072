# Cross-compiles for 64-bit Windows with Debian's mingw-w64.
#
# Without Qt (the process search's test programs) nothing more is needed. For
# the program, give the folders that packaging/windows/toolchain.sh and
# packaging/windows/qtwebsockets.sh print:
#   -DVANTOREL_WINDOWS_TOOLCHAIN=<folder> -DVANTOREL_WINDOWS_WEBSOCKETS=<folder>
# Qt is then found there, and its moc, rcc and uic are the Linux ones beside
# the Windows DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model: Qt 5.15 uses std::mutex, which GCC 12's win32
# model lacks, and Qt's DLLs are built with it; the program and its runtime
# DLLs must come from the same model.
set(VANTOREL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VANTOREL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTOREL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTOREL_MINGW_TRIPLE}-windres)

# Try-compiles see the folder too.
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTOREL_WINDOWS_TOOLCHAIN VANTOREL_WINDOWS_WEBSOCKETS)

# Headers and libraries come from the Windows side only; tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${VANTOREL_MINGW_TRIPLE})
if(VANTOREL_WINDOWS_TOOLCHAIN)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${VANTOREL_WINDOWS_TOOLCHAIN}/qt)
    set(VANTOREL_OPENSSL_DIR ${VANTOREL_WINDOWS_TOOLCHAIN}/openssl/bin CACHE PATH
        "Folder with OpenSSL's DLLs to install beside the program")
endif()
# Qt WebSockets is a Qt prefix of its own, beside the base's. Qt5Config.cmake
# looks for its modules only beside itself (NO_DEFAULT_PATH), where no
# CMAKE_PREFIX_PATH reaches; a module's _DIR is what find_package takes
# before it searches. Qt5WebSocketsConfig.cmake finds the module's files
# relative to itself, and the Qt5Core and Qt5Network it needs are the
# base's, found first (the project lists them before WebSockets).
if(VANTOREL_WINDOWS_WEBSOCKETS)
    set(Qt5WebSockets_DIR ${VANTOREL_WINDOWS_WEBSOCKETS}/qt/lib/cmake/Qt5WebSockets)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
