#!/usr/bin/env bash
# What a user does to get the program, through the root Makefile on a build
# tree of its own (so the build being tested is never changed):
#   setup                  configure and build the program in TREE, with
#                          NO_DEPS=1 and no bash or nproc on PATH, as on a BSD
#   run                    make run starts the program, with no bash on PATH
#   bsd-make               BSD make stops at once, saying in one line that
#                          the Makefile needs GNU make
#   prefix                 make install PREFIX=... gives bin/ and share/man/man1/
#   destdir                the same under DESTDIR, nothing outside it
#   uninstall              make uninstall takes back exactly what was installed,
#                          with PREFIX and with DESTDIR, and only that install;
#                          it refuses a path outside the prefix, or one that
#                          leads outside through a symlink
#   records                install twice, make clean, make uninstall: nothing
#                          of the install is left, nothing else is touched;
#                          and PREFIX=/ (in a tree of its own)
#   sequence               install, package, uninstall in that order: the prefix
#                          ends clean and the system's paths are untouched
#   deb                    make package gives a .deb in Debian's layout with the
#                          program, the manual page, copyright, changelog, a
#                          description, the program's version and its dependencies
#   lintian                lintian finds no error and no warning in that .deb
#   dpkg                   dpkg installs and removes that .deb (in a private root)
# A step whose tool is missing is skipped (status 77) and says which; with
# TESSARIN_REQUIRE_TOOLS=1, as in CI, it fails instead.
# Usage: install_test.sh STEP SOURCE TREE EXPECT_PROGRAM [CXX]
set -euo pipefail
step=$1 source=$2 tree=$3 expect_program=$4 cxx=${5:-}

fail() { echo "FAIL: $*" >&2; exit 1; }
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 && continue
    [[ ${TESSARIN_REQUIRE_TOOLS:-} == 1 ]] && fail "the $step step needs $tool, which is not installed"
    echo "skipped: the $step step needs $tool, which is not installed"
    exit 77
  done
}
# What make package runs: dpkg's build tools, and file for CPack.
package_tools=(dpkg-buildflags dpkg-shlibdeps dpkg-deb file)

# Run from make, ctest hands down the outer make's flags and jobserver.
unset MAKEFLAGS MFLAGS MAKELEVEL MAKEOVERRIDES
# and the outer make's own settings: each step names those it means.
unset CMAKE_FLAGS PREFIX DESTDIR PACKAGE_BUILD
export LC_ALL=C.UTF-8
# The make targets without their deps step: a test installs no packages.
export NO_DEPS=1
make_in_tree() { make --no-print-directory -C "$source" BUILD="$tree" "$@"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A PATH of links to every command of PATH but bash and nproc, as a BSD base
# system has them, and the make steps' shell dash where it is there (as
# /bin/sh may be bash). It stays beside the tree, whose CMake found its tools
# through it.
bare_make() {
  local bare=$tree.path dir tool
  if [[ ! -d $bare ]]; then
    mkdir -p "$bare"
    IFS=: read -ra dirs <<<"$PATH"
    for dir in "${dirs[@]}"; do
      for tool in "$dir"/*; do
        [[ -f $tool && -x $tool ]] || continue
        case ${tool##*/} in bash | rbash | nproc) continue ;; esac
        [[ -e $bare/${tool##*/} ]] || ln -s "$tool" "$bare/${tool##*/}"
      done
    done
  fi
  local shell=()
  if command -v dash >/dev/null; then shell=(SHELL="$(command -v dash)"); fi
  PATH=$bare make --no-print-directory -C "$source" BUILD="$tree" "${shell[@]}" "$@"
}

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
# Every file and folder under TOP.
everything() { (cd "$1" && find . -mindepth 1 | sort); }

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
    rm -rf "$tree" "$tree.path"
    flags="-DTESSARIN_BUILD_TESTS=OFF"
    [[ -n $cxx ]] && flags+=" -DCMAKE_CXX_COMPILER=$cxx"
    bare_make build CMAKE_FLAGS="$flags" >"$scratch/log" 2>&1 || {
      cat "$scratch/log"
      fail "the fresh build failed"
    }
    if [[ $expect_program == 1 ]]; then check_program "$tree/tessarin"; fi
    ;;

  run)
    [[ $expect_program == 1 ]] || exit 0
    output=$(printf 'ff\n16\n10\n' | bare_make run 2>&1) || fail "make run failed:
$output"
    [[ $(tail -n 1 <<<"$output") == "FF in base 16 converted to base 10 is 255." ]] ||
      fail "make run ends with:
$output"
    ;;

  bsd-make)
    need bmake
    status=0
    said=$(bmake -C "$source" BUILD="$scratch/never" run 2>&1) || status=$?
    [[ $status != 0 ]] || fail "bmake run succeeds"
    [[ $said == *"This Makefile needs GNU make, which the BSDs name gmake"* &&
      $(wc -l <<<"$said") == 1 ]] || fail "bmake run says:
$said"
    [[ ! -e $scratch/never ]] || fail "bmake run made $scratch/never"
    ;;

  prefix)
    prefix=$scratch/usr
    make_in_tree install PREFIX="$prefix" >/dev/null
    check_installed "$prefix" ""
    # man finds the page by name once its folder is on the manual path.
    need man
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
    # An install elsewhere in between is not the one taken back.
    make_in_tree install PREFIX="$scratch/elsewhere" >/dev/null
    make_in_tree uninstall PREFIX="$prefix" >/dev/null
    left=$(everything "$prefix")
    want=$(printf '%s\n' ./share ./share/man ./share/man/man1 ./share/man/man1/other.1)
    [[ $left == "$want" ]] || fail "after uninstall there remain:
$left"
    check_installed "$scratch/elsewhere" ""
    make_in_tree uninstall PREFIX="$scratch/elsewhere" >/dev/null
    [[ ! -e $scratch/elsewhere ]] || fail "the install to a new prefix leaves:
$(everything "$scratch/elsewhere")"

    stage=$scratch/stage
    make_in_tree install PREFIX=/usr DESTDIR="$stage" >/dev/null
    make_in_tree uninstall PREFIX=/usr DESTDIR="$stage" >/dev/null
    left=$(everything "$stage")
    [[ -z $left ]] || fail "after uninstall with DESTDIR there remain:
$left"

    # A manifest that names a path outside its prefix is refused whole:
    # neither that path nor the install's own files are touched.
    prefix=$scratch/usr
    make_in_tree install PREFIX="$prefix" >/dev/null
    mkdir -p "$scratch/outside"
    touch "$scratch/outside/keep"
    manifest=$tree/installs/$(printf '%s' "|$prefix" | sha1sum | cut -d' ' -f1).txt
    [[ -f $manifest ]] || fail "no manifest at $manifest for the install to $prefix"
    echo "file $scratch/outside/keep" >>"$manifest"
    if out=$(make_in_tree uninstall PREFIX="$prefix" 2>&1); then
      fail "uninstall takes a manifest with a path outside the prefix"
    fi
    grep -q "Refusing $scratch/outside/keep" <<<"$out" || fail "uninstall of a foreign path says:
$out"
    [[ -f $scratch/outside/keep && -f $prefix/share/man/man1/tessarin.1 ]] ||
      fail "a refused uninstall removed files"
    rm -rf "$prefix" "$manifest"

    # A path that leads outside through a symlink inside the prefix is
    # refused the same way, though its text lies inside.
    make_in_tree install PREFIX="$prefix" >/dev/null
    ln -s "$scratch/outside" "$prefix/share/elsewhere"
    echo "file $prefix/share/elsewhere/keep" >>"$manifest"
    if out=$(make_in_tree uninstall PREFIX="$prefix" 2>&1); then
      fail "uninstall takes a manifest with a path through a symlink to outside the prefix"
    fi
    # (CMake wraps its message's lines.)
    [[ $(tr -s '\n ' '  ' <<<"$out") == *"Refusing $prefix/share/elsewhere/keep: it leads to $scratch/outside/keep,"* ]] ||
      fail "uninstall of a path through a symlink says:
$out"
    [[ -f $scratch/outside/keep && -f $prefix/share/man/man1/tessarin.1 ]] ||
      fail "a refused uninstall removed files"
    rm -rf "$prefix" "$manifest"

    # Nothing installed there from this tree: a clear refusal, nothing removed.
    if out=$(make_in_tree uninstall PREFIX="$scratch/never" 2>&1); then
      fail "uninstall of a prefix never installed to succeeds"
    fi
    grep -q "Nothing to uninstall" <<<"$out" || fail "uninstall of a prefix never installed to says:
$out"
    ;;

  records)
    # A tree of its own, as make clean empties it.
    tree=$scratch/tree
    flags="-DTESSARIN_BUILD_TESTS=OFF"
    [[ -n $cxx ]] && flags+=" -DCMAKE_CXX_COMPILER=$cxx"
    make_in_tree build CMAKE_FLAGS="$flags" >"$scratch/log" 2>&1 || {
      cat "$scratch/log"
      fail "the fresh build failed"
    }
    # A prefix that holds files of others', and one that does not exist yet.
    shared=$scratch/shared
    mkdir -p "$shared/share/man" "$shared/bin"
    touch "$shared/share/man/other" "$shared/bin/other"
    # Everything under the scratch folder but the tree and the log.
    others() { everything "$scratch" | grep -v -e '^\./tree' -e '^\./log$'; }
    before=$(others)
    fresh=$scratch/fresh
    for prefix in "$shared" "$fresh"; do
      make_in_tree install PREFIX="$prefix" >/dev/null
      make_in_tree install PREFIX="$prefix" >/dev/null
    done
    # (Only this tree: none of the source folder's other trees.)
    make_in_tree clean OTHER_BUILDS= >/dev/null
    [[ ! -e $tree/tessarin && ! -e $tree/CMakeCache.txt ]] || fail "make clean leaves the build"
    for prefix in "$shared" "$fresh"; do
      make_in_tree uninstall PREFIX="$prefix" >"$scratch/log" 2>&1 || {
        cat "$scratch/log"
        fail "make uninstall PREFIX=$prefix fails after two installs and make clean"
      }
    done
    after=$(others)
    [[ $after == "$before" ]] || fail "after two installs, make clean and make uninstall:
$(diff <(echo "$before") <(echo "$after"))"

    # The root as the prefix, staged.
    stage=$scratch/stage
    make_in_tree install PREFIX=/ DESTDIR="$stage" >/dev/null
    check_installed "$stage" ""
    manifest=$tree/installs/$(printf '%s' "$stage|/" | sha1sum | cut -d' ' -f1).txt
    grep -qx "prefix /" "$manifest" || fail "the install to / records:
$(cat "$manifest")"
    make_in_tree uninstall PREFIX=/ DESTDIR="$stage" >"$scratch/log" 2>&1 || {
      cat "$scratch/log"
      fail "make uninstall PREFIX=/ fails"
    }
    [[ -z $(everything "$stage" 2>/dev/null) ]] || fail "after uninstall of / there remain:
$(everything "$stage")"
    ;;

  sequence)
    need "${package_tools[@]}"
    # The system's own paths, as they are before: a package build must not
    # make uninstall go for them.
    system_paths=(/usr/bin/tessarin /usr/share/man/man1/tessarin.1 /usr/share/man/man1/tessarin.1.gz
      /usr/share/doc/tessarin)
    state() { for path in "${system_paths[@]}"; do stat -c '%n %i %Y %s' "$path" 2>/dev/null || echo "$path absent"; done; }
    before=$(state)
    prefix=$scratch/prefix
    make_in_tree install PREFIX="$prefix" >/dev/null
    make_in_tree package >"$scratch/log" 2>&1 || {
      cat "$scratch/log"
      fail "make package failed"
    }
    make_in_tree uninstall PREFIX="$prefix" >"$scratch/log" 2>&1 || {
      cat "$scratch/log"
      fail "make uninstall failed after make package"
    }
    if grep -E "Removing /usr/|Already gone: /usr/" "$scratch/log"; then
      fail "uninstall went for the system's paths"
    fi
    [[ ! -e $prefix ]] || fail "the prefix is not clean after uninstall:
$(everything "$prefix")"
    after=$(state)
    [[ $after == "$before" ]] || fail "the system's paths changed:
before:
$before
after:
$after"
    ;;

  deb)
    need "${package_tools[@]}" readelf zcat
    make_in_tree package >"$scratch/log" 2>&1 || {
      cat "$scratch/log"
      fail "make package failed"
    }
    debs=("$tree"/tessarin_*.deb)
    [[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "expected one .deb in $tree, found: ${debs[*]}"
    deb=${debs[0]}

    contents=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c cannot read $deb"
    for entry in '-rwxr-xr-x ./usr/bin/tessarin' '-rw-r--r-- ./usr/share/man/man1/tessarin.1.gz' \
      '-rw-r--r-- ./usr/share/doc/tessarin/copyright' '-rw-r--r-- ./usr/share/doc/tessarin/changelog.gz'; do
      [[ $entry == *bin/tessarin && $expect_program == 0 ]] && continue
      grep -Eq "^${entry% *} root/root .* ${entry#* }\$" <<<"$contents" ||
        fail "the package has no ${entry#* } with mode ${entry% *}:
$contents"
    done

    info=$(dpkg-deb -I "$deb") || fail "dpkg-deb -I cannot read $deb"
    field() { dpkg-deb -f "$deb" "$1"; }
    [[ $(field Package) == tessarin ]] || fail "Package: $(field Package)"
    [[ $(field Section) == math ]] || fail "Section: $(field Section)"
    [[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
    [[ $(field Homepage) =~ ^https:// ]] || fail "Homepage: $(field Homepage)"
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
    # One version everywhere: the package, its changelog, the manual page and
    # the program's title.
    version=$(field Version)
    [[ $version =~ ^[0-9]+\.[0-9]+$ ]] || fail "Version: $version"
    changelog=$(zcat "$root/usr/share/doc/tessarin/changelog.gz")
    [[ $(head -n 1 <<<"$changelog") == "tessarin ($version) unstable; urgency=medium" ]] ||
      fail "the changelog starts: $(head -n 1 <<<"$changelog")"
    zcat "$root/usr/share/man/man1/tessarin.1.gz" | cmp -s - "$source/doc/tessarin.1" ||
      fail "the packaged manual page is not doc/tessarin.1"
    grep -q "^\.TH TESSARIN 1 .* \"Tessarin $version\"" "$source/doc/tessarin.1" ||
      fail "the manual page does not say Tessarin $version"
    # The licence, whole, in the copyright file's licence paragraph.
    copyright=$root/usr/share/doc/tessarin/copyright
    grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no Expat (MIT) licence"
    awk 'BEGIN { RS = "" } /^License: Expat\n/ { text = $0 } END { print text }' "$copyright" |
      tail -n +2 | sed 's/^ //; s/^\.$//' >"$scratch/licence"
    diff "$scratch/licence" "$source/LICENSE" >/dev/null || fail "the copyright file's licence is not LICENSE:
$(diff "$scratch/licence" "$source/LICENSE")"
    if [[ $expect_program == 1 ]]; then
      check_program "$root/usr/bin/tessarin"
      # The whole output is read first: a reader that quits at its first match
      # would leave the program a broken pipe, and it ends with 1 on one.
      output=$(printf 'ff\n16\n10\n' | "$root/usr/bin/tessarin")
      title=$(grep -m1 '^Tessarin ' <<<"$output")
      [[ $title == "Tessarin $version" ]] || fail "the program says '$title', the package $version"
      # Linked as the distribution links: against its shared C library, and
      # nothing else, not even the C++ runtime, whose loading would double the
      # start; with the dependency that the binary's own needs give.
      needed=$(readelf -d "$root/usr/bin/tessarin" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p')
      [[ $needed == libc.so.6 ]] || fail "the program loads more than the shared C library:
$needed"
      depends=$(field Depends)
      [[ $depends == "libc6 ("* && $depends != *,* ]] ||
        fail "the package should depend on libc6 alone: $depends"
      # Built without exceptions, it still ends at a stop as the others do.
      status=0
      output=$(printf 'ff\n' | "$root/usr/bin/tessarin") || status=$?
      [[ $status == 1 && $output == *"Input past end of file in module TARVIK   at address "* ]] ||
        fail "at the end of its input the program ended with $status and: ${output: -200}"
    fi
    ;;

  lintian)
    need "${package_tools[@]}" lintian
    debs=("$tree"/tessarin_*.deb)
    [[ -f ${debs[0]} ]] || fail "no .deb in $tree: the deb step makes it"
    if ! report=$(lintian --fail-on error,warning --tag-display-limit 0 "${debs[0]}" 2>&1); then
      fail "lintian:
$report"
    fi
    # lintian's only other words are its note about running as root.
    if grep -E '^[EW]: ' <<<"$report"; then fail "lintian reports the above"; fi
    ;;

  dpkg)
    # dpkg itself installs and removes the package, in a root and package
    # database of the test's own: the system's are never touched.
    need "${package_tools[@]}" dpkg
    if [[ $(id -u) != 0 ]]; then
      [[ ${TESSARIN_REQUIRE_TOOLS:-} == 1 ]] && fail "the dpkg step needs root"
      echo "skipped: the dpkg step needs root to own the installed files"
      exit 77
    fi
    debs=("$tree"/tessarin_*.deb)
    [[ -f ${debs[0]} ]] || fail "no .deb in $tree: the deb step makes it"
    root=$scratch/root
    admin=$root/var/lib/dpkg
    mkdir -p "$admin/info" "$admin/updates"
    : >"$admin/status"
    dpkg_here() { dpkg --root="$root" --admindir="$admin" --log=/dev/null "$@"; }
    # The private database knows no other package: the shared libraries that
    # the package depends on are the system's.
    dpkg_here -i --force-depends "${debs[0]}" >"$scratch/log" 2>&1 || {
      cat "$scratch/log"
      fail "dpkg -i refuses the package"
    }
    [[ $(dpkg_here -s tessarin | grep '^Status:') == "Status: install ok installed" ]] ||
      fail "dpkg does not hold the package as installed"
    files=$(dpkg_here -L tessarin)
    grep -qx /usr/share/man/man1/tessarin.1.gz <<<"$files" || fail "dpkg -L lacks the manual page"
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
