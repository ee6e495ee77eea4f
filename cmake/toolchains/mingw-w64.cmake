# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Cross build for 64-bit Windows with mingw-w64 (posix thread model), against the static Qt and
# decimal library that scripts/windows-toolkit.sh builds into PAYCLAUSE_WIN_PREFIX. Tests run
# under Wine, called explicitly.
set(PAYCLAUSE_WIN_PREFIX "$ENV{PAYCLAUSE_WIN_PREFIX}" CACHE PATH "The Windows toolkit's prefix")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PAYCLAUSE_WIN_PREFIX) # for the compiler checks too
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH ${PAYCLAUSE_WIN_PREFIX} /usr/x86_64-w64-mingw32)
set(CMAKE_PREFIX_PATH ${PAYCLAUSE_WIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C and C++ runtimes and winpthreads linked in, so the .exe needs no DLL but Windows' own;
# no time of linking in the PE header, so that the same sources give the same program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
find_program(PAYCLAUSE_WINE NAMES wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PAYCLAUSE_WINE})
