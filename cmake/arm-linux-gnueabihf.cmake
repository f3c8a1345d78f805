# Cross-building for 32-bit Arm Linux (armhf: ARMv7 with hardware floating
# point) with Debian's cross compiler (g++-arm-linux-gnueabihf); the armhf
# libraries come from dpkg's multiarch (libgmp-dev:armhf, libgtest-dev:armhf).
# Programs run under qemu-user, which is also how CMake runs them (test
# discovery) during the build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(CMAKE_C_COMPILER arm-linux-gnueabihf-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm -L /usr/arm-linux-gnueabihf)
