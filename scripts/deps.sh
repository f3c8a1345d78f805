#!/bin/sh
# Installs the Debian packages that a step needs, when they are missing, and
# does nothing on a machine that has them all.
#   scripts/deps.sh GROUP...
# Groups:
#   run      build and start the program: a C++ compiler and CMake
#   test     make test: GoogleTest, GMP (the tests' oracle), tmux, strace,
#            Valgrind, the manual page tools, lintian, BSD make (to check that
#            the Makefile stops there), and the package group
#   package  make package: dpkg's build tools
#   bench    make bench: Google Benchmark, GMP, Python, and lld (the program
#            is timed as it links in its start-up order); dpkg-source and m4
#            to build GMP for this processor from Debian's source package
#   fuzz     make fuzz and the sanitizer build: clang with its sanitizer and
#            fuzzer runtime
#   tidy     scripts/tidy.sh: clang-tidy, which checks the naming rules
#   picture  make screenshot: an X server without a screen, xterm, xdotool,
#            xwd, ImageMagick and a monospaced font
#   cross    the checks on other processors: the cross compilers for aarch64,
#            armhf and s390x, qemu-user (and its static build, which runs an
#            aarch64 program in an empty root), GMP and GoogleTest and
#            GoogleMock for arm64 and armhf, GMP for s390x, and GoogleTest's
#            sources (built for s390x there); adds those architectures to dpkg
#   libcxx   the libc++ build: clang, libc++ and libc++abi, and GoogleTest's
#            sources (built with libc++ there)
#   windows  make windows and its tests: the mingw-w64 cross compiler, wine,
#            and GoogleTest's sources (built for Windows there)
#   ci       all of the above
# Packages of s390x are unpacked into /opt/tessarin-s390x instead of being
# installed: Debian's security archive no longer carries s390x for this
# release, so its C library lags the host's, and dpkg installs a library for
# two architectures only at one version.
# NO_DEPS=1 skips the step. Installs as root, or through sudo where it exists.
#
# Up to the exec below this is POSIX sh, which reads a script one command at
# a time: with NO_DEPS=1 a make step needs no bash, and without bash the
# installing says what it needs.
if [ "${NO_DEPS:-}" = 1 ]; then
  exit 0
fi
if [ -z "${BASH_VERSION:-}" ]; then
  if ! command -v bash >/dev/null 2>&1; then
    echo "scripts/deps.sh: installing the packages that this step needs takes bash and apt-get, and there is no bash here: install the step's packages with this system's package manager, and set NO_DEPS=1 to skip this step." >&2
    exit 1
  fi
  exec bash "$0" "$@"
fi
set -euo pipefail

# Each need: what shows it is there (a command, or a file when it starts
# with /, a pattern of names), and the package that brings it.
group_run=(
  "c++ g++"
  "cmake cmake"
)
group_test=(
  "/usr/include/gtest/gtest.h libgtest-dev"
  "/usr/include/gmock/gmock.h libgmock-dev"
  "/usr/include/gmpxx.h libgmp-dev"
  "tmux tmux"
  "bc bc"
  "python3 python3"
  "strace strace"
  "valgrind valgrind"
  "groff groff-base"
  "man man-db"
  "lexgrog man-db"
  "nm binutils"
  "readelf binutils"
  "lintian lintian"
  "bmake bmake"
)
group_package=(
  "dpkg-deb dpkg"
  "dpkg-shlibdeps dpkg-dev"
  "dpkg-buildflags dpkg-dev"
  "file file"
  "gzip gzip"
)
group_bench=(
  "/usr/include/benchmark/benchmark.h libbenchmark-dev"
  "/usr/include/gmpxx.h libgmp-dev"
  "cc gcc"
  "/usr/bin/python3 python3"
  "ld.lld lld"
  "dpkg-source dpkg-dev"
  "m4 m4"
  "make make"
)
group_fuzz=(
  "clang++ clang"
  "/usr/include/gmpxx.h libgmp-dev"
  "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a libclang-rt-dev"
)
group_tidy=(
  "clang-tidy clang-tidy"
)
group_picture=(
  "Xvfb xvfb"
  "xterm xterm"
  "xdotool xdotool"
  "xwd x11-apps"
  "/usr/bin/convert-im6.q16 imagemagick"
  "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf fonts-dejavu-core"
)
group_cross=(
  "aarch64-linux-gnu-g++ g++-aarch64-linux-gnu"
  "qemu-aarch64 qemu-user"
  "/usr/lib/aarch64-linux-gnu/libgmp.so libgmp-dev:arm64"
  "/usr/lib/aarch64-linux-gnu/libgtest.a libgtest-dev:arm64"
  "/usr/lib/aarch64-linux-gnu/libgmock.a libgmock-dev:arm64"
  "qemu-aarch64-static qemu-user-static"
  "arm-linux-gnueabihf-g++ g++-arm-linux-gnueabihf"
  "/usr/lib/arm-linux-gnueabihf/libgmp.so libgmp-dev:armhf"
  "/usr/lib/arm-linux-gnueabihf/libgtest.a libgtest-dev:armhf"
  "/usr/lib/arm-linux-gnueabihf/libgmock.a libgmock-dev:armhf"
  "s390x-linux-gnu-g++ g++-s390x-linux-gnu"
  "/opt/tessarin-s390x/usr/lib/s390x-linux-gnu/libgmp.a libgmp-dev:s390x"
  "/usr/src/googletest/CMakeLists.txt googletest"
)
group_libcxx=(
  "clang++ clang"
  "/usr/lib/llvm-*/lib/libc++.a libc++-dev"
  "/usr/lib/llvm-*/lib/libc++abi.a libc++abi-dev"
  "/usr/src/googletest/CMakeLists.txt googletest"
)
group_windows=(
  "x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix"
  "wine wine"
  "/usr/lib/wine/wine64 wine64"
  "/usr/src/googletest/CMakeLists.txt googletest"
  "tmux tmux"
  "python3 python3"
  "groff groff-base"
)

fail() {
  echo "scripts/deps.sh: $*" >&2
  exit 1
}

needs=()
for group in "$@"; do
  case $group in
    run | package | bench | fuzz | tidy | picture | cross | libcxx | windows)
      name="group_$group[@]"
      needs+=("${!name}")
      ;;
    test) needs+=("${group_test[@]}" "${group_package[@]}") ;;
    ci)
      needs+=("${group_run[@]}" "${group_test[@]}" "${group_package[@]}" "${group_bench[@]}" "${group_fuzz[@]}"
        "${group_tidy[@]}" "${group_picture[@]}" "${group_cross[@]}" "${group_libcxx[@]}" "${group_windows[@]}")
      ;;
    *) fail "unknown group '$group' (run, test, package, bench, fuzz, tidy, picture, cross, libcxx, windows or ci)" ;;
  esac
done
# Every step builds the program.
[[ " $* " == *" run "* ]] || needs+=("${group_run[@]}")

missing=()
for entry in "${needs[@]}"; do
  what=${entry% *}
  package=${entry##* }
  if [[ $what == /* ]]; then
    compgen -G "$what" >/dev/null && continue
  else
    command -v "$what" >/dev/null 2>&1 && continue
  fi
  [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

list=${missing[*]}
command -v apt-get >/dev/null 2>&1 ||
  fail "missing $list, and there is no apt-get here: install them with this system's package manager, or set NO_DEPS=1 to skip this step."
as_root=()
if [[ $(id -u) != 0 ]]; then
  command -v sudo >/dev/null 2>&1 ||
    fail "missing $list, and installing them needs root, which neither this user nor sudo gives: run 'scripts/deps.sh $*' as root, or set NO_DEPS=1 to skip this step."
  as_root=(sudo)
fi

echo "Installing the packages that this step needs: $list"
installed=() unpacked=() architectures=()
for package in "${missing[@]}"; do
  case $package in
    *:s390x) unpacked+=("$package") ;;
    *) installed+=("$package") ;;
  esac
  if [[ $package == *:* && " ${architectures[*]} " != *" ${package##*:} "* ]]; then
    architectures+=("${package##*:}")
  fi
done
for arch in "${architectures[@]}"; do
  # The whole list is read: grep -q quits at its match, and dpkg would then
  # end with a broken pipe, which pipefail takes for a failure.
  if ! grep -qx "$arch" <<<"$(dpkg --print-foreign-architectures)"; then
    "${as_root[@]}" dpkg --add-architecture "$arch"
  fi
done
"${as_root[@]}" apt-get update -qq
if ((${#installed[@]})); then
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${installed[@]}"
fi
if ((${#unpacked[@]})); then
  # Static libraries only, so nothing of them is looked for at run time; the
  # C library is the cross compiler's.
  debs=$(mktemp -d)
  trap 'rm -rf "$debs"' EXIT
  # apt fetches as its own user where it can write the folder.
  chown _apt "$debs" 2>/dev/null || true
  (cd "$debs" && apt-get download -qq "${unpacked[@]}")
  for deb in "$debs"/*.deb; do
    "${as_root[@]}" dpkg-deb -x "$deb" /opt/tessarin-s390x
  done
fi
