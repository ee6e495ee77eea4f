# Cross build for arm64 on a Debian machine of another architecture, with the arm64 libraries
# installed through multiarch (dpkg --add-architecture arm64). Tests run under qemu-user,
# called explicitly, since no binfmt registration is relied on.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
find_program(PAYCLAUSE_QEMU NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PAYCLAUSE_QEMU})
