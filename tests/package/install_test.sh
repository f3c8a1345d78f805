#!/usr/bin/env bash
# What a user does to get the program, through the root Makefile on a build
# tree of its own (so the build being tested is never changed):
#   setup                  configure and build the program in TREE
#   prefix                 make install PREFIX=... gives bin/ and share/man/man1/
#   destdir                the same under DESTDIR, nothing outside it
#   uninstall              make uninstall takes back exactly what was installed,
#                          with PREFIX and with DESTDIR
#   deb                    make package gives a .deb with the program, the
#                          manual page, a description and the right dependencies
#   dpkg                   dpkg installs and removes that .deb (in a private root)
# Usage: install_test.sh STEP SOURCE TREE EXPECT_PROGRAM [CXX]
set -euo pipefail
step=$1 source=$2 tree=$3 expect_program=$4 cxx=${5:-}

fail() { echo "FAIL: $*" >&2; exit 1; }

# Run from make, ctest hands down the outer make's flags and jobserver.
unset MAKEFLAGS MFLAGS MAKELEVEL MAKEOVERRIDES
export LC_ALL=C.UTF-8
# The make targets without their deps step: a test installs no packages.
make_in_tree() { make --no-print-directory -o deps -C "$source" BUILD="$tree" "$@"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The installed program runs and converts, wherever it was put.
check_program() {
  local program=$1
  [[ -x $program ]] || fail "$program is missing or not executable"
  local last
  last=$(printf 'ff\n16\n10\n' | "$program" | tail -n 1)
  [[ $last == "FF in base 16 converted to base 10 is 255." ]] ||
    fail "$program ends with: $last"
}

# Every file under TOP, as paths relative to it.
listing() { (cd "$1" && find . -type f -o -type l | sort); }

# An install whose prefix PREFIX lies at TOP/PREFIX holds our two files and
# nothing else, the page as written and the program working.
check_installed() {
  local top=$1 prefix=$2
  local got want
  got=$(listing "$top")
  want=$({
    if [[ $expect_program == 1 ]]; then echo ".$prefix/bin/tessarin"; fi
    echo ".$prefix/share/man/man1/tessarin.1"
  } | sort)
  [[ $got == "$want" ]] || fail "installed files differ: got
$got
want
$want"
  cmp -s "$source/doc/tessarin.1" "$top$prefix/share/man/man1/tessarin.1" ||
    fail "the installed manual page differs from doc/tessarin.1"
  if [[ $expect_program == 1 ]]; then check_program "$top$prefix/bin/tessarin"; fi
}

case $step in
  setup)
    rm -rf "$tree"
    flags="-DTESSARIN_BUILD_TESTS=OFF"
    [[ -n $cxx ]] && flags+=" -DCMAKE_CXX_COMPILER=$cxx"
    make_in_tree build CMAKE_FLAGS="$flags" >"$scratch/log" 2>&1 || {
      cat "$scratch/log"
      fail "the fresh build failed"
    }
    if [[ $expect_program == 1 ]]; then check_program "$tree/tessarin"; fi
    ;;

  prefix)
    prefix=$scratch/usr
    make_in_tree install PREFIX="$prefix" >/dev/null
    check_installed "$prefix" ""
    # man finds the page by name once its folder is on the manual path.
    found=$(MANPATH=$prefix/share/man man -w tessarin) || fail "man -w tessarin finds nothing"
    [[ $found == "$prefix/share/man/man1/tessarin.1" ]] || fail "man -w tessarin gives $found"
    ;;

  destdir)
    make_in_tree install PREFIX=/usr/local DESTDIR="$scratch/stage" >/dev/null
    check_installed "$scratch/stage" /usr/local
    ;;

  uninstall)
    prefix=$scratch/usr
    make_in_tree install PREFIX="$prefix" >/dev/null
    touch "$prefix/share/man/man1/other.1"  # a file that is not ours stays
    make_in_tree uninstall >/dev/null
    left=$(listing "$prefix")
    [[ $left == "./share/man/man1/other.1" ]] || fail "after uninstall there remain:
$left"
    stage=$scratch/stage
    make_in_tree install PREFIX=/usr DESTDIR="$stage" >/dev/null
    make_in_tree uninstall DESTDIR="$stage" >/dev/null
    left=$(listing "$stage")
    [[ -z $left ]] || fail "after uninstall with DESTDIR there remain:
$left"
    ;;

  deb)
    make_in_tree package >"$scratch/log" 2>&1 || {
      cat "$scratch/log"
      fail "make package failed"
    }
    debs=("$tree"/tessarin_*.deb)
    [[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "expected one .deb in $tree, found: ${debs[*]}"
    deb=${debs[0]}

    contents=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c cannot read $deb"
    if [[ $expect_program == 1 ]]; then
      grep -Eq '^-rwxr-xr-x .* \./usr/bin/tessarin$' <<<"$contents" ||
        fail "the package has no executable ./usr/bin/tessarin:
$contents"
    fi
    grep -Eq '^-rw-r--r-- .* \./usr/share/man/man1/tessarin\.1$' <<<"$contents" ||
      fail "the package has no ./usr/share/man/man1/tessarin.1:
$contents"

    info=$(dpkg-deb -I "$deb") || fail "dpkg-deb -I cannot read $deb"
    field() { dpkg-deb -f "$deb" "$1"; }
    [[ $(field Package) == tessarin ]] || fail "Package: $(field Package)"
    [[ $(field Version) =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "Version: $(field Version)"
    [[ $(field Section) == math ]] || fail "Section: $(field Section)"
    [[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
    [[ $(field Architecture) == "$(dpkg --print-architecture)" ]] ||
      fail "Architecture: $(field Architecture)"
    description=$(field Description)
    [[ $(head -n 1 <<<"$description") == "Exact whole-number conversion between bases 2 to 36" ]] ||
      fail "the description's summary line is: $(head -n 1 <<<"$description")"
    grep -q 'any base from 2 to 36' <<<"$description" ||
      fail "the description has no long text:
$info"

    root=$scratch/root
    dpkg-deb -x "$deb" "$root"
    check_installed "$root" /usr
    if [[ $expect_program == 1 ]]; then
      # Whatever the program loads at run time, the package must depend on.
      needed=$(readelf -d "$root/usr/bin/tessarin" | grep -c NEEDED || true)
      depends=$(field Depends)
      if ((needed > 0)) && [[ -z $depends ]]; then
        fail "the program loads $needed shared libraries but the package depends on nothing"
      fi
      if ((needed == 0)) && [[ -n $depends ]]; then
        fail "the program is static but the package depends on: $depends"
      fi
    fi
    ;;

  dpkg)
    # dpkg itself installs and removes the package, in a root and package
    # database of the test's own: the system's are never touched.
    if [[ $(id -u) != 0 ]]; then
      echo "dpkg: skipped, needs root to own the installed files"
      exit 77
    fi
    debs=("$tree"/tessarin_*.deb)
    [[ -f ${debs[0]} ]] || fail "no .deb in $tree: the deb step makes it"
    root=$scratch/root
    admin=$root/var/lib/dpkg
    mkdir -p "$admin/info" "$admin/updates"
    : >"$admin/status"
    dpkg_here() { dpkg --root="$root" --admindir="$admin" --log=/dev/null "$@"; }
    dpkg_here -i "${debs[0]}" >"$scratch/log" 2>&1 || {
      cat "$scratch/log"
      fail "dpkg -i refuses the package"
    }
    [[ $(dpkg_here -s tessarin | grep '^Status:') == "Status: install ok installed" ]] ||
      fail "dpkg does not hold the package as installed"
    files=$(dpkg_here -L tessarin)
    grep -qx /usr/share/man/man1/tessarin.1 <<<"$files" || fail "dpkg -L lacks the manual page"
    if [[ $expect_program == 1 ]]; then
      grep -qx /usr/bin/tessarin <<<"$files" || fail "dpkg -L lacks the program"
      check_program "$root/usr/bin/tessarin"
    fi
    dpkg_here -r tessarin >"$scratch/log" 2>&1 || {
      cat "$scratch/log"
      fail "dpkg -r fails"
    }
    left=$(cd "$root" && find . -path ./var -prune -o -type f -print)
    [[ -z $left ]] || fail "dpkg -r leaves: $left"
    ;;

  *)
    fail "unknown step $step"
    ;;
esac
echo "$step: ok"
