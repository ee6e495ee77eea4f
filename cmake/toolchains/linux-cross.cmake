# SPDX-FileCopyrightText: 2026 The payclause developers
# SPDX-License-Identifier: MIT
# Cross build for another Linux architecture on a Debian machine, with that architecture's
# libraries installed through multiarch (dpkg --add-architecture). PAYCLAUSE_CROSS names the
# GNU triplet (aarch64-linux-gnu, riscv64-linux-gnu, loongarch64-linux-gnu); tests run under
# qemu-user, called explicitly, since no binfmt registration is relied on.
set(PAYCLAUSE_CROSS "$ENV{PAYCLAUSE_CROSS}" CACHE STRING "GNU triplet of the cross build")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PAYCLAUSE_CROSS) # for the compiler checks too
if(NOT PAYCLAUSE_CROSS)
  message(FATAL_ERROR "set PAYCLAUSE_CROSS to the triplet, such as aarch64-linux-gnu")
endif()
string(REGEX REPLACE "-.*" "" PAYCLAUSE_CROSS_CPU "${PAYCLAUSE_CROSS}")
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${PAYCLAUSE_CROSS_CPU})
set(CMAKE_C_COMPILER ${PAYCLAUSE_CROSS}-gcc)
set(CMAKE_CXX_COMPILER ${PAYCLAUSE_CROSS}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${PAYCLAUSE_CROSS})
find_program(PAYCLAUSE_QEMU NAMES qemu-${PAYCLAUSE_CROSS_CPU}-static qemu-${PAYCLAUSE_CROSS_CPU}
             REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PAYCLAUSE_QEMU})
