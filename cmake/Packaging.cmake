# How the program reaches its users: install rules (GNUInstallDirs), an
# uninstall target that takes back what the last install wrote, and a Debian
# package from CPack (`make package`).
include(GNUInstallDirs)

if(TARGET tessarin)
  install(TARGETS tessarin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/doc/tessarin.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The install writes every file it puts in place into install_manifest.txt
# (DESTDIR included); uninstalling removes exactly those files.
if(NOT TARGET uninstall)
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
    COMMENT "Removing the files of the last install"
    VERBATIM)
endif()

set(TESSARIN_PACKAGE_MAINTAINER "Tessarin maintainers <maintainers@tessarin.invalid>"
    CACHE STRING "Maintainer named in the Debian package")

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
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TESSARIN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies come from what the program really loads: none for the static
# program, the C and C++ runtimes when it is linked otherwise.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
