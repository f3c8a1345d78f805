# How the program is linked, decided once from what the toolchain accepts:
#   tessarin_link_static     -static works and is wanted (TESSARIN_STATIC,
#                            no sanitizers)
#   tessarin_dead_strip      the flag that drops unused sections, if any
#   tessarin_startup_order   the options that link with lld in the order of
#                            cmake/startup.order (TESSARIN_STARTUP_ORDER), if
#                            lld is there
# Sections per function and per datum let that flag drop what the program
# never calls: a smaller image, and fewer pages touched at start.
include(CheckLinkerFlag)

set(tessarin_link_static OFF)
# On Windows too: tessarin.exe then needs no runtime DLL of the compiler's.
if(TESSARIN_STATIC AND NOT TESSARIN_SANITIZE AND NOT TESSARIN_FUZZ
   AND CMAKE_SYSTEM_NAME MATCHES "^(Linux|Windows)$")
  check_linker_flag(CXX -static tessarin_has_static)
  if(tessarin_has_static)
    set(tessarin_link_static ON)
  endif()
endif()

set(tessarin_dead_strip "")
check_linker_flag(CXX -Wl,--gc-sections tessarin_has_gc_sections)
if(tessarin_has_gc_sections)
  set(tessarin_dead_strip -Wl,--gc-sections)
else()
  check_linker_flag(CXX -Wl,-dead_strip tessarin_has_dead_strip)
  if(tessarin_has_dead_strip)
    set(tessarin_dead_strip -Wl,-dead_strip)
  endif()
endif()
if(tessarin_dead_strip AND NOT TESSARIN_SANITIZE AND NOT TESSARIN_FUZZ)
  target_compile_options(tessarin_options INTERFACE -ffunction-sections -fdata-sections)
else()
  set(tessarin_dead_strip "")
endif()

# A short conversion spends much of its time in the page faults of the code
# and data it touches. Laid out in the order a short run first touches them
# (scripts/startup_order.py writes the list), they fill a few pages instead of
# being spread over the whole image: a third fewer faults at start. Only lld
# orders the C library's pieces too; other linkers lay out as they would.
set(tessarin_startup_order "")
if(TESSARIN_STARTUP_ORDER AND tessarin_dead_strip AND NOT CMAKE_CROSSCOMPILING
   AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  if(tessarin_link_static)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static)  # asked as the program links
  endif()
  check_linker_flag(CXX -fuse-ld=lld tessarin_has_lld)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(tessarin_has_lld)
    set(tessarin_startup_order -fuse-ld=lld
        "-Wl,--symbol-ordering-file=${PROJECT_SOURCE_DIR}/cmake/startup.order"
        -Wl,--no-warn-symbol-ordering)
  endif()
endif()
