# The rooms' rule held by the build, tried from inside the tree: a copy of src/
# (and of the page's C++ files) with a probe file in a room's own folder for
# each case below, built as the project builds its rooms, with the same
# declarations. For each probe:
# - whether it compiles where it stands, through its room's view: quote
#   includes are looked for beside the file first, so a path of its own gets
#   past any view, and a view holds the rooms its uses reach as well;
# - what the room's include check, which its library waits for, says of it:
#   it must refuse every wrong include, and nothing else in the room.
# Each room has a refusal and a control that passes, so that a check refusing
# for any other reason is caught. Then a use of an unknown room, or of a room
# before it is declared, must stop the configuration.
#
# One case a line: room (main: main.cpp's, web: the page's) | the probe's line
# | whether it compiles where it stands | what the check says ("-": nothing, the
# include holds).
set(cases
  [[numbers  | #include "numbers/numeric.h"         | yes | -]]
  [[numbers  | #include "screen/screen.h"           | no  | numbers may not use screen]]
  [[numbers  | #include "../screen/screen.h"        | yes | a path relative to the file]]
  [[numbers  | #include <fast_float/fast_float.h>   | yes | -]]  # not the project's
  [[screen   | #include "numbers/mask.h"            | yes | -]]
  [[screen   | #include "keys/key.h"                | no  | screen may not use keys]]
  [[screen   | #include "screen.h"                  | yes | found beside the file]]
  [[screen   | #  include "keys/key.h"              | no  | screen may not use keys]]
  [[keys     | #include "screen/glyphs.h"           | yes | -]]
  [[keys     | #include "screen/screen.h"           | yes | keys may not use screen]]  # screen's glyphs only
  [[keys     | #include <numbers/numeric.h>         | yes | keys may not use numbers]]  # reached through screen
  [[console  | #include "keys/key.h"                | yes | -]]
  [[console  | #include "app/calculator.h"          | no  | console may not use app]]
  [[console  | %:include "app/calculator.h"         | no  | console may not use app]]  # a digraph
  [[calc     | #include "numbers/numeric.h"         | yes | -]]
  [[calc     | #include "console/console.h"         | no  | calc may not use console]]
  [[calc     | #include "./lap_table.h"             | yes | a path relative to the file]]
  [[calc     | #include_next <console/console.h>    | no  | calc may not use console]]
  [[app      | #include "calc/lap_table.h"          | yes | -]]
  [[app      | #include <console/console.h>         | yes | -]]
  [[app      | #include "report/stream_write.h"     | no  | app may not use report]]
  [[app      | #include "../term/terminal_write.h"  | yes | a path relative to the file]]
  [[app      | #include "calculator.h"              | yes | found beside the file]]
  [[app      | #include <term/terminal.h>           | no  | app may not use term]]
  [[app      | #include VELTRANO_PROBE_HEADER       | no  | an include the check cannot read]]
  [[answers  | #include "app/main_screen.h"         | yes | -]]
  [[answers  | #include "log/lap_time_log.h"        | no  | answers may not use log]]
  [[answers  | #include "console/console.h"         | yes | answers may not use console]]  # reached through app
  [[log      | #include "answers/command_answer.h"  | yes | -]]
  [[log      | #include "report/stream_write.h"     | yes | -]]
  [[log      | #include "cli/command_line.h"        | no  | log may not use cli]]
  [[log      | #include "app/calculator.h"          | yes | log may not use app]]  # reached through answers
  [[log      | #include "../cli/command_line.h"     | yes | a path relative to the file]]
  [[cli      | #include "log/log_format.h"          | yes | -]]
  [[cli      | #include "keys/byte_input.h"         | yes | -]]
  [[cli      | #include "keys/key.h"                | yes | cli may not use keys]]  # two of its headers only
  [[cli      | #include "term/terminal.h"           | no  | cli may not use term]]
  [[report   | #include "report/printable_text.h"   | yes | -]]
  [[report   | #include "numbers/numeric.h"         | no  | report may not use numbers]]
  [[term     | #include "keys/key_decoder.h"        | yes | -]]
  [[term     | #include "numbers/numeric.h"         | yes | term may not use numbers]]  # reached through screen
  [[term     | #include "app/calculator.h"          | no  | term may not use app]]
  [[headless | #include "screen/screen_text.h"      | yes | -]]
  [[headless | #include "term/terminal.h"           | no  | headless may not use term]]
  [[headless | #include "console/console.h"         | no  | headless may not use console]]
  [[main     | #include "cli/command_line.h"        | yes | -]]
  [[main     | #include "locale_name.h"             | yes | -]]  # its own, beside it
  [[main     | #include "calc/lap_table.h"          | yes | main may not use calc]]  # found beside main.cpp
  [[main     | #include "../src/term/terminal_write.h" | yes | a path relative to the file]]
  [[web      | #include "app/calculator.h"          | yes | -]]
  [[web      | #include "page_display.h"            | yes | -]]  # its own, beside it
  [[web      | #include "calc/calculator_state.h"   | yes | -]]  # the values it reads a log with
  [[web      | #include "calc/lap_table.h"          | yes | web may not use calc]]  # reached through app
  [[web      | #include "headless/headless.h"       | no  | web may not use headless]]
  [[web      | #include "../src/term/terminal_write.h" | yes | a path relative to the file]]
  [[web      | #include ""                          | no  | no header named]])  # the folder is beside it

set(farm ${WORK}/farm)
set(farm_build ${WORK}/farm-build)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${farm}/web)
file(COPY ${SOURCE}/src DESTINATION ${farm})
file(GLOB page_files ${SOURCE}/web/*.h ${SOURCE}/web/*.cpp)
file(COPY ${page_files} DESTINATION ${farm}/web)
file(CREATE_LINK ${SOURCE}/third_party ${farm}/third_party SYMBOLIC)
# The rooms as src/CMakeLists.txt declares them, and the page's front end,
# which this host does not otherwise build.
file(WRITE ${farm}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(veltrano VERSION 0 LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
include(${SOURCE}/cmake/rooms.cmake)
add_subdirectory(src)
add_executable(veltrano_page ${farm}/web/page_main.cpp)
veltrano_front_end_target(veltrano_page web)
")

# The probes, in place.
set(names)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(TRANSFORM case STRIP)
  list(GET case 0 room)
  list(GET case 1 line)
  list(GET case 2 compiles)
  list(GET case 3 says)
  math(EXPR index "${index} + 1")
  if(room STREQUAL "main")
    set(folder ${farm}/src)
  elseif(room STREQUAL "web")
    set(folder ${farm}/web)
  else()
    set(folder ${farm}/src/${room})
  endif()
  set(probe ${folder}/room_rules_probe_${index}.cpp)
  file(WRITE ${probe} "${line}\n")
  list(APPEND names ${room})
  set(probe_${index} ${probe})
  set(room_${index} ${room})
  set(line_${index} "${line}")
  set(compiles_${index} ${compiles})
  set(says_${index} ${says})
endforeach()
list(REMOVE_DUPLICATES names)

set(generator -G ${GENERATOR})
if(MAKE_PROGRAM)
  list(APPEND generator -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
if(TOOLCHAIN)
  list(APPEND generator -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
endif()
set(compilers -DCMAKE_CXX_COMPILER=${COMPILER}
              "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${farm} -B ${farm_build} ${generator} ${compilers}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the copy of the rooms does not configure:\n${out}")
endif()

# Where each probe compiles, as the room's own files are compiled (the command
# of one of them, for the probe): whether its include is found is the
# preprocessor's to say.
file(READ ${farm_build}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
foreach(entry RANGE ${last})
  string(JSON file GET "${commands}" ${entry} file)
  get_filename_component(folder ${file} DIRECTORY)
  string(JSON directory_of_${folder} GET "${commands}" ${entry} directory)
  string(JSON command_of_${folder} GET "${commands}" ${entry} command)
endforeach()
foreach(i RANGE 1 ${index})
  get_filename_component(folder ${probe_${i}} DIRECTORY)
  if(NOT DEFINED command_of_${folder})
    message(FATAL_ERROR "no file of ${folder} is compiled")
  endif()
  separate_arguments(command UNIX_COMMAND "${command_of_${folder}}")
  set(preprocess)
  set(skip FALSE)
  foreach(argument IN LISTS command)
    if(skip)
      set(skip FALSE)
    elseif(argument STREQUAL "-o" OR argument STREQUAL "-c")
      set(skip TRUE)  # the object and the source, the probe's instead
    else()
      list(APPEND preprocess "${argument}")
    endif()
  endforeach()
  execute_process(COMMAND ${preprocess} -E ${probe_${i}}
                  WORKING_DIRECTORY ${directory_of_${folder}}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE out)
  set(what "${room_${i}}: ${line_${i}}")
  if(compiles_${i} AND NOT status EQUAL 0)
    message(SEND_ERROR "${what} should compile where it stands:\n${out}")
  elseif(NOT compiles_${i} AND status EQUAL 0)
    message(SEND_ERROR "${what} compiled: its view holds what it should not")
  elseif(NOT compiles_${i} AND NOT out MATCHES "(No such file|not found|FILENAME|empty filename)")
    message(SEND_ERROR "${what} failed, but not for want of the header:\n${out}")
  endif()
endforeach()

# The whole copy built, keeping going past failures: what each room's check
# says, the real files beside the probes; and nothing compiles, since every
# room and front end has a wrong include that its check must stop.
if(GENERATOR MATCHES "Ninja")
  set(keep_going -k 0)
elseif(GENERATOR MATCHES "Makefiles")
  set(keep_going -k)
else()
  message(FATAL_ERROR "room_rules keeps a build going past failures with Ninja or Makefiles only")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${farm_build} -- ${keep_going}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0 OR out MATCHES "Building CXX object")
  message(SEND_ERROR "something was compiled before its includes were checked:\n${out}")
endif()
foreach(name IN LISTS names)
  set(refusals 0)
  foreach(i RANGE 1 ${index})
    if(NOT room_${i} STREQUAL name)
      continue()
    endif()
    set(what "${name}: ${line_${i}}")
    string(FIND "${out}" "${probe_${i}}: ${line_${i}}: " at)
    if(says_${i} STREQUAL "-")
      if(NOT at EQUAL -1)
        message(SEND_ERROR "${what} was refused:\n${out}")
      endif()
      continue()
    endif()
    math(EXPR refusals "${refusals} + 1")
    string(FIND "${out}" "${probe_${i}}: ${line_${i}}: ${says_${i}}" said)
    if(at EQUAL -1)
      message(SEND_ERROR "${what} was not refused:\n${out}")
    elseif(said EQUAL -1)
      message(SEND_ERROR "${what} was refused, but not with \"${says_${i}}\":\n${out}")
    endif()
  endforeach()
  if(NOT out MATCHES "${name}: ${refusals} include\\(s\\) refused")
    message(SEND_ERROR "${name}: the check should have refused its ${refusals} probes, no more:\n${out}")
  endif()
endforeach()

# A room named in a declaration must be declared before it.
set(declared ${WORK}/declared)
file(WRITE ${declared}/src/a/a.h "")
file(WRITE ${declared}/src/a/a.cpp "int a;\n")
file(WRITE ${declared}/src/b/b.cpp "int b;\n")
file(WRITE ${declared}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(declared LANGUAGES CXX)
include(${SOURCE}/cmake/rooms.cmake)
include(\${CMAKE_SOURCE_DIR}/case.cmake)
")
# One case a line: the declarations | what configuring them says ("-": it
# configures). The first is the control: rooms and a front end, each after
# what it uses.
set(cases
  [[veltrano_room(a SOURCES a.cpp)
    veltrano_room(b SOURCES b.cpp USES a/a.h)
    veltrano_front_end(f FOLDER ${CMAKE_SOURCE_DIR}/src USES b a)
    add_executable(t src/b/b.cpp)
    veltrano_front_end_target(t f)
    | -]]
  [[veltrano_room(a SOURCES a.cpp USES c)
    | room c is used before it is declared, or does not exist]]
  [[veltrano_room(b SOURCES b.cpp USES a)
    veltrano_room(a SOURCES a.cpp)
    | room a is used before it is declared, or does not exist]]
  [[veltrano_room(a SOURCES a.cpp)
    veltrano_room(b SOURCES b.cpp USES a/b.h)
    | a/b.h is not a header of the room a]]
  [[veltrano_room(a SOURCES a.cpp)
    veltrano_room(b SOURCES b.cpp USES a/../b/b.cpp)
    | a/../b/b.cpp is not a header of the room a]]
  [[veltrano_room(a SOURCES a.cpp)
    veltrano_front_end(f FOLDER ${CMAKE_SOURCE_DIR}/src USES a page)
    | room page is used before it is declared, or does not exist]]
  [[veltrano_room(a SOURCES a.cpp)
    veltrano_front_end(f FOLDER ${CMAKE_SOURCE_DIR}/src USES a)
    add_executable(t src/a/a.cpp)
    veltrano_front_end_target(t g)
    | no front end g is declared]])
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 declarations)
  list(GET case 1 says)
  string(STRIP "${says}" says)
  file(WRITE ${declared}/case.cmake "${declarations}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${declared} -B ${declared}-build ${generator}
                          -DCMAKE_CXX_COMPILER=${COMPILER}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(STRIP "${declarations}" declarations)
  if(says STREQUAL "-" AND NOT status EQUAL 0)
    message(SEND_ERROR "these declarations should configure:\n${declarations}\n${out}")
  elseif(NOT says STREQUAL "-" AND status EQUAL 0)
    message(SEND_ERROR "these declarations configured:\n${declarations}")
  elseif(NOT says STREQUAL "-")
    string(FIND "${out}" "${says}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "these declarations were refused, but not with \"${says}\":\n${declarations}\n${out}")
    endif()
  endif()
endforeach()
