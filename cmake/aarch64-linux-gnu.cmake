# Cross-building for aarch64 Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu); the arm64 libraries come from dpkg's multiarch
# (libgmp-dev:arm64, libgtest-dev:arm64). Programs run under qemu-user, which
# is also how CMake runs them (test discovery) during the build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu)
