# cmake -DCOMMANDS=<compile_commands.json> -DTARGET=<target> -DPROBE=<file>
#       -DWORK=<dir> -P compile_probe.cmake
#
# Compiles one small file with the compile command the build uses for the
# target (its flags and include folders; the file is compiled from WORK, so
# only those folders can give it a header), and holds the outcome to what
# the file's first line says:
#   // expect: compiles
#   // expect: error <regular expression>
# A probe that must fail passes only when the compiler's first error matches
# the pattern, so a probe that fails for another reason does not pass. A
# probe can plant a line in a copy of a file of the tree, which then stands
# in for the real one (the copy sits in WORK/overlay, a folder searched
# before the build's own):
#   // plant: script/commandtable.h after: {0x55560016,
#   // plant-line:     {0x55560017, ...},
# puts the line after the first line of the header that holds the text.
foreach(var COMMANDS TARGET PROBE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compile_probe.cmake: -D${var}=... is missing")
  endif()
endforeach()
set(ENV{LC_ALL} C)

file(STRINGS ${PROBE} first LIMIT_COUNT 1)
if(first MATCHES "^// expect: compiles$")
  set(want compiles)
elseif(first MATCHES "^// expect: error (.+)$")
  set(want "${CMAKE_MATCH_1}")
else()
  message(FATAL_ERROR "${PROBE}: the first line says neither '// expect: compiles' nor '// expect: error <pattern>'")
endif()

file(STRINGS ${PROBE} plant REGEX "^// plant: ")
file(STRINGS ${PROBE} plant_line REGEX "^// plant-line: ")
if(plant)
  if(NOT plant MATCHES "^// plant: ([^ ]+) after: (.+)$" OR NOT plant_line)
    message(FATAL_ERROR "${PROBE}: '// plant: <header> after: <text>' needs one '// plant-line: <line>'")
  endif()
  set(header ${CMAKE_MATCH_1})
  set(after "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "^// plant-line: " "" line "${plant_line}")
  # file(STRINGS) hands a line's semicolons back escaped, as a list's.
  string(REPLACE "\\;" ";" line "${line}")
  get_filename_component(tree ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
  file(READ ${tree}/${header} text)
  string(FIND "${text}" "${after}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PROBE}: ${header} has no line that holds '${after}'")
  endif()
  string(SUBSTRING "${text}" ${at} -1 tail)
  string(FIND "${tail}" "\n" eol)
  math(EXPR cut "${at} + ${eol} + 1")
  string(SUBSTRING "${text}" 0 ${cut} head)
  string(SUBSTRING "${text}" ${cut} -1 tail)
  set(OVERLAY ${WORK}/overlay)
  file(WRITE ${OVERLAY}/${header} "${head}${line}\n${tail}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/compile_command.cmake)
zor_target_command(${COMMANDS} ${TARGET} directory command source)

get_filename_component(name ${PROBE} NAME_WE)
file(MAKE_DIRECTORY ${WORK})
set(probe ${WORK}/${name}.cpp)
configure_file(${PROBE} ${probe} COPYONLY)
set(first "")
if(plant)
  set(first "-I${OVERLAY}")
endif()
zor_probe_compile("${command}" ${source} ${probe} ${WORK}/${name}.o compile ${first})
execute_process(COMMAND ${compile} WORKING_DIRECTORY ${directory}
  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)

if(want STREQUAL "compiles")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: does not compile with the command of ${TARGET}:\n${said}")
  endif()
  message(STATUS "${name}: compiles")
  return()
endif()
if(status EQUAL 0)
  message(FATAL_ERROR "${name}: compiles with the command of ${TARGET}; it must fail with: ${want}")
endif()
string(REGEX MATCH "[^\n]*error[^\n]*" first_error "${said}")
if(NOT first_error MATCHES "${want}")
  message(FATAL_ERROR "${name}: fails, but its first error is not '${want}':\n${said}")
endif()
message(STATUS "${name}: refused as it must be: ${first_error}")
