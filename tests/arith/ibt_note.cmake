# Fails when an object of the program's own libraries lacks the property note
# that marks it fit for checked indirect branches (IBT): the x86-64 kernels
# jump through tables, and one object without the note takes it off the
# whole program. The program itself carries the note only when every object
# it links does, the C library's start file among them; where that file has
# none, the program cannot, and the test says so instead of failing.
find_program(READELF readelf)
if(NOT READELF)
  if("$ENV{TESSARIN_REQUIRE_TOOLS}" STREQUAL "1")
    message(FATAL_ERROR "readelf is not installed, and TESSARIN_REQUIRE_TOOLS asks for every tool")
  endif()
  message("skipped: readelf is not installed")
  return()
endif()

function(read_notes file out)
  execute_process(COMMAND ${READELF} -n ${file} OUTPUT_VARIABLE notes RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${file}")
  endif()
  set(${out} "${notes}" PARENT_SCOPE)
endfunction()

foreach(archive IN LISTS ARCHIVES)
  read_notes(${archive} notes)
  # readelf names each member of an archive before its notes.
  string(REPLACE "\nFile: " ";" members "\n${notes}")
  list(POP_FRONT members)
  foreach(member IN LISTS members)
    if(NOT member MATCHES "x86 feature: [^\n]*IBT")
      string(REGEX MATCH "^[^\n]*" name "${member}")
      message(FATAL_ERROR "${name} has no IBT property note")
    endif()
  endforeach()
endforeach()

read_notes(${PROGRAM} notes)
if(notes MATCHES "x86 feature: [^\n]*IBT")
  return()
endif()
read_notes(${START_FILE} notes)
if(notes MATCHES "x86 feature: [^\n]*IBT")
  message(FATAL_ERROR "${PROGRAM} has no IBT property note, though the C library's start file has")
endif()
message("the program has no IBT property note: the C library's start file ${START_FILE} has none")
