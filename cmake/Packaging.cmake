# How the program reaches its users: install rules (GNUInstallDirs), an
# uninstall that takes back exactly what one install put in place, and a
# Debian package from CPack (`make package`).
include(GNUInstallDirs)

set(TESSARIN_PACKAGE_MAINTAINER "Tessarin maintainers <maintainers@tessarin.invalid>"
    CACHE STRING "Maintainer named in the Debian package (a placeholder until there is one)")
set(TESSARIN_PACKAGE_HOMEPAGE "https://tessarin.invalid/"
    CACHE STRING "Homepage named in the Debian package (a placeholder until there is one)")

# Each install records what it wrote, and which folders it made, in a
# manifest of its own under installs/, named after its DESTDIR and prefix:
# a later install elsewhere, or CPack's staging install, never overwrites it.
set(tessarin_install_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1)
if(TESSARIN_DEBIAN)
  list(APPEND tessarin_install_folders ${CMAKE_INSTALL_DOCDIR})
endif()
install(CODE "set(tessarin_manifest_dir \"${CMAKE_BINARY_DIR}/installs\")
set(tessarin_install_folders \"${tessarin_install_folders}\")")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallBegin.cmake)

if(TARGET tessarin)
  install(TARGETS tessarin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(TESSARIN_DEBIAN)
  # Debian's layout: the manual page and changelog compressed without a time
  # stamp, and a machine-readable copyright file.
  set(debian ${CMAKE_BINARY_DIR}/debian)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(STRIP "${license}" license)
  string(REPLACE "\n\n" "\n.\n" license "${license}")
  string(REPLACE "\n" "\n " tessarin_license_body " ${license}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${debian}/copyright @ONLY)
  set(gzip_to "gzip -9nc \"$0\" >\"$1\"")
  add_custom_command(OUTPUT ${debian}/tessarin.1.gz
                     COMMAND sh -c ${gzip_to} ${PROJECT_SOURCE_DIR}/doc/tessarin.1 ${debian}/tessarin.1.gz
                     DEPENDS ${PROJECT_SOURCE_DIR}/doc/tessarin.1 VERBATIM)
  # (The changelog is written below, for the package's time stamps too.)
  add_custom_command(OUTPUT ${debian}/changelog.gz
                     COMMAND sh -c ${gzip_to} ${debian}/changelog ${debian}/changelog.gz
                     DEPENDS ${debian}/changelog VERBATIM)
  add_custom_target(tessarin_debian_files ALL DEPENDS ${debian}/tessarin.1.gz ${debian}/changelog.gz)
  install(FILES ${debian}/tessarin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${debian}/copyright ${debian}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${PROJECT_SOURCE_DIR}/doc/tessarin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallEnd.cmake)

# `cmake --build build --target uninstall` takes back the install made to the
# configured prefix (and the DESTDIR of its environment); `make uninstall
# PREFIX=...` names the prefix.
if(NOT TARGET uninstall)
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_INSTALL_PREFIX}
            -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
    COMMENT "Removing what the install to ${CMAKE_INSTALL_PREFIX} put in place"
    VERBATIM)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarin)
set(CPACK_PACKAGE_VENDOR Tessarin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TESSARIN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description, in lines that fit the 80 columns of package tools.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tessarin is a small interactive console program that converts a whole"
  "number written in any base from 2 to 36 into any other base from 2 to 36."
  "Digits above 9 are the letters A to Z. Numbers of any length are converted"
  "exactly, up to 32,767 characters in an answer or a result, and blanks"
  "inside a number separate digit groups."
  "It asks for the number, its base and the target base and prints one"
  "coloured result line. Answers can also be piped in, for use in scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TESSARIN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TESSARIN_PACKAGE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Dependencies come from what the program really loads, by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Time stamps from SOURCE_DATE_EPOCH, or else from the changelog.
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog
               @ONLY)
set(CPACK_TESSARIN_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageTime.cmake)
include(CPack)
