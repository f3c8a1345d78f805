# Read by cpack before it builds a package: where SOURCE_DATE_EPOCH is not
# set, the package's time stamps are those of the changelog's latest entry,
# as dpkg's own build tools take them, so that one commit gives one package.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_TESSARIN_CHANGELOG}" -S Timestamp
                  OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT stamp MATCHES "^[0-9]+$")
    message(FATAL_ERROR "dpkg-parsechangelog cannot read the date of ${CPACK_TESSARIN_CHANGELOG}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${stamp}")
endif()
