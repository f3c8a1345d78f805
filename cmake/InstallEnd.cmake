# Run at the end of every install: writes the manifest of what it put in place
# (files, then the folders it made) to installs/, named after DESTDIR and the
# prefix. CPack's own staging install is not one that a user takes back.
if("$ENV{DESTDIR}" MATCHES "/_CPack_Packages/")
  return()
endif()
get_filename_component(tessarin_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
string(SHA1 key "$ENV{DESTDIR}|${tessarin_prefix}")
set(manifest "${tessarin_manifest_dir}/${key}.txt")
set(text "destdir $ENV{DESTDIR}\nprefix ${tessarin_prefix}\n")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  string(APPEND text "file ${file}\n")
endforeach()
foreach(folder IN LISTS tessarin_made_folders)
  string(APPEND text "folder ${folder}\n")
endforeach()
file(WRITE "${manifest}" "${text}")
