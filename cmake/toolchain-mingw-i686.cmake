# Cross-build for i686 Windows with Debian's mingw-w64 (posix threads, which
# std::mutex and GoogleTest need). Used by scripts/build-win.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(MINGW_TRIPLE i686-w64-mingw32)

set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# Look for libraries and headers only in the cross-built prefixes.
# SETUP_WIN_DEPS: the prefix of the cross-built libjpeg-turbo and GoogleTest.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE} ${SETUP_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
