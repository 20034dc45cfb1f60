# cmake -DCOMMANDS=<compile_commands.json> -DTARGET=<target> -DPROBE=<file>
#       -DWORK=<dir> [-DOVERLAY=<dir>] -P compile_probe.cmake
#
# Compiles one small file with the compile command the build uses for the
# target (its flags and include folders; the file is compiled from WORK, so
# only those folders can give it a header), and holds the outcome to what
# the file's first line says:
#   // expect: compiles
#   // expect: error <regular expression>
# A probe that must fail passes only when the compiler's words match the
# pattern, so a probe that fails for another reason does not pass. With
# OVERLAY, that folder is searched first, before the build's own: a probe
# can stand a changed copy of a header in for the real one.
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

if(NOT EXISTS ${COMMANDS})
  message(FATAL_ERROR "${COMMANDS}: missing (CMAKE_EXPORT_COMPILE_COMMANDS writes it at configure time)")
endif()
file(READ ${COMMANDS} db)
string(FIND "${db}" "/${TARGET}.dir/" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${COMMANDS}: no compile command of ${TARGET}")
endif()
string(SUBSTRING "${db}" 0 ${at} before)
string(FIND "${before}" "{" start REVERSE)
string(SUBSTRING "${db}" ${start} -1 rest)
string(FIND "${rest}" "}" end)
math(EXPR length "${end} + 1")
string(SUBSTRING "${rest}" 0 ${length} entry)
string(JSON directory GET "${entry}" directory)
string(JSON command GET "${entry}" command)
string(JSON source GET "${entry}" file)

get_filename_component(name ${PROBE} NAME_WE)
file(MAKE_DIRECTORY ${WORK})
set(probe ${WORK}/${name}.cpp)
configure_file(${PROBE} ${probe} COPYONLY)
separate_arguments(args UNIX_COMMAND "${command}")
set(compile "")
set(replaced 0)
set(next_is_output FALSE)
set(first_arg TRUE)
foreach(arg IN LISTS args)
  if(next_is_output)
    set(arg ${WORK}/${name}.o)
    set(next_is_output FALSE)
    math(EXPR replaced "${replaced} + 1")
  elseif(arg STREQUAL "-o")
    set(next_is_output TRUE)
  elseif(arg STREQUAL source)
    set(arg ${probe})
    math(EXPR replaced "${replaced} + 1")
  endif()
  list(APPEND compile "${arg}")
  if(first_arg AND DEFINED OVERLAY)
    list(APPEND compile "-I${OVERLAY}")
  endif()
  set(first_arg FALSE)
endforeach()
if(NOT replaced EQUAL 2)
  message(FATAL_ERROR "${COMMANDS}: the command for ${source} does not name it and one -o output: ${command}")
endif()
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
if(NOT said MATCHES "${want}")
  message(FATAL_ERROR "${name}: fails, but not with '${want}':\n${said}")
endif()
message(STATUS "${name}: refused as it must be: ${first_error}")
