# Runs the zor-asm program: assemble, list, and refuse a broken text.
#   cmake -DASM=<zor-asm> -DDATA=<folder of texts> -DOUT=<folder> -P zor_asm_tool.cmake
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${ASM} ${DATA}/hello.txt ${OUT}/hello.spt RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zor-asm failed on hello.txt: ${rc}")
endif()
file(SIZE ${OUT}/hello.spt size)
math(EXPR rest "${size} % 4")
if(size LESS 132 OR NOT rest EQUAL 0)
  message(FATAL_ERROR "hello.spt has ${size} bytes")
endif()
# A text that can run off its end is written, with a warning that names the
# line after which it can.
file(WRITE ${OUT}/open.txt "wait 1\ntext \"a\"\n")
execute_process(COMMAND ${ASM} ${OUT}/open.txt ${OUT}/open.spt ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/open.spt OR
   NOT errors MATCHES "open.txt:2: warning: the script can run off its end")
  message(FATAL_ERROR "zor-asm on a text without its end: ${rc}\n${errors}")
endif()
execute_process(COMMAND ${ASM} --dump ${OUT}/hello.spt OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT listing MATCHES "choice" OR NOT listing MATCHES "header 32 words")
  message(FATAL_ERROR "zor-asm --dump: ${rc}\n${listing}")
endif()
execute_process(COMMAND ${ASM} ${DATA}/broken.txt ${OUT}/broken.spt
  ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT errors MATCHES "broken.txt:1: error: label nowhere is not defined" OR EXISTS ${OUT}/broken.spt
   OR EXISTS ${OUT}/broken.spt.part)
  message(FATAL_ERROR "zor-asm accepted broken.txt: ${rc}\n${errors}")
endif()
execute_process(COMMAND ${ASM} RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "zor-asm without arguments: ${rc}")
endif()
# A file that is not a compiled script (here the script's own text) is
# refused with the reason and status 1, not listed.
execute_process(COMMAND ${ASM} --dump ${DATA}/hello.txt OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT errors MATCHES "is not a compiled script: " OR NOT listing STREQUAL "")
  message(FATAL_ERROR "zor-asm --dump on a text: ${rc}\n${errors}\n${listing}")
endif()
# `.wrap` needs the game folder; --game refuses a folder without init/, and
# --wrap without --game is a wrong command line.
file(WRITE ${OUT}/wrap.txt ".wrap\ntext \"a\"\nexitscript\n")
execute_process(COMMAND ${ASM} ${OUT}/wrap.txt ${OUT}/wrap.spt ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT errors MATCHES "wrap.txt:1: error: `.wrap` breaks pages as the game's message window lays them out, so zor-asm needs the game folder: zor-asm --game GAME_DIR IN.txt OUT.spt \\(zor-build gives it\\)")
  message(FATAL_ERROR "zor-asm .wrap without the game: ${rc}\n${errors}")
endif()
execute_process(COMMAND ${ASM} --game ${OUT} ${OUT}/wrap.txt ${OUT}/wrap.spt ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT errors STREQUAL "zor-asm: ${OUT} is not a game folder (it has no init/): --game names the folder the game's lists were made into\n")
  message(FATAL_ERROR "zor-asm --game on a folder without init/: ${rc}\n${errors}")
endif()
execute_process(COMMAND ${ASM} --wrap ${OUT}/wrap.txt ${OUT}/wrap.spt RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "zor-asm --wrap without --game: ${rc}")
endif()
# With a game folder (here the defaults of an empty init/) the page is kept.
file(MAKE_DIRECTORY ${OUT}/game/init)
execute_process(COMMAND ${ASM} --game ${OUT}/game ${OUT}/wrap.txt ${OUT}/wrap.spt ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "zor-asm --game on a game folder: ${rc}\n${errors}")
endif()
