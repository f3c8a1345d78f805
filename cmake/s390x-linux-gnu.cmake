# Cross-building for s390x Linux, a big-endian processor, with Debian's cross
# compiler (g++-s390x-linux-gnu). GMP comes unpacked into /opt/tessarin-s390x
# (scripts/deps.sh cross) and is linked statically, since the loader under
# qemu-user does not look there; GoogleTest is built from its sources for
# this compiler and found through CMAKE_PREFIX_PATH. Programs run under
# qemu-user, which is also how CMake runs them (test discovery) during the
# build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
list(APPEND CMAKE_PREFIX_PATH /opt/tessarin-s390x/usr)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L /usr/s390x-linux-gnu)
