# Run at the start of every install: notes which of the install's folders are
# not there yet, so that uninstalling removes the folders it made and no other.
set(tessarin_made_folders "")
# The root as a prefix (PREFIX=/) reaches here as an empty one.
set(tessarin_prefix "${CMAKE_INSTALL_PREFIX}")
if(tessarin_prefix STREQUAL "")
  set(tessarin_prefix /)
endif()
get_filename_component(tessarin_prefix "${tessarin_prefix}" ABSOLUTE)
if(NOT IS_DIRECTORY "$ENV{DESTDIR}${tessarin_prefix}")
  list(APPEND tessarin_made_folders "${tessarin_prefix}")
endif()
foreach(folder IN LISTS tessarin_install_folders)
  # Every folder on the way down from the prefix counts.
  string(REGEX REPLACE "/$" "" path "${tessarin_prefix}")
  string(REPLACE "/" ";" parts "${folder}")
  foreach(part IN LISTS parts)
    set(path "${path}/${part}")
    if(NOT IS_DIRECTORY "$ENV{DESTDIR}${path}")
      list(APPEND tessarin_made_folders "${path}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES tessarin_made_folders)
