# The rooms' rule held by the build: a file of a room that includes a header of
# a room it may not use fails to compile, through the same view of the headers
# the room's library is built with. Each refusal has a control beside it that
# the same room does compile, so a refusal for any other reason is caught.
# One case a line: room | header | whether it compiles.
set(cases
  "numbers|numbers/numeric.h|yes"   "numbers|screen/screen.h|no"
  "screen|numbers/mask.h|yes"       "screen|keys/key.h|no"
  "keys|screen/glyphs.h|yes"        "keys|screen/screen.h|no"   # screen's glyphs only
  "keys|numbers/numeric.h|no"
  "console|keys/key.h|yes"          "console|app/calculator.h|no"
  "calc|numbers/numeric.h|yes"      "calc|console/console.h|no"
  "calc|screen/screen.h|no"
  "app|report/stream_write.h|yes"   "app|term/terminal.h|no"
  "app|headless/headless.h|no"
  "report|report/printable_text.h|yes" "report|numbers/numeric.h|no"
  "term|keys/key_decoder.h|yes"     "term|numbers/numeric.h|no"
  "term|app/calculator.h|no"
  "headless|screen/screen_text.h|yes" "headless|term/terminal.h|no"
  "headless|console/console.h|no")

separate_arguments(flags UNIX_COMMAND "${FLAGS}")
file(MAKE_DIRECTORY ${WORK})
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 room)
  list(GET case 1 header)
  list(GET case 2 compiles)
  string(MAKE_C_IDENTIFIER "${room}_${header}" name)
  file(WRITE ${WORK}/${name}.cpp "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${flags} -std=c++20 -fsyntax-only
                          -I ${VIEWS}/veltrano_room_${room} ${WORK}/${name}.cpp
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(compiles AND NOT status EQUAL 0)
    message(SEND_ERROR "${room} including ${header} should compile:\n${out}")
  elseif(NOT compiles AND status EQUAL 0)
    message(SEND_ERROR "${room} including ${header} compiled: the rule is not held")
  elseif(NOT compiles AND NOT out MATCHES "${header}.*(No such file|not found)")
    message(SEND_ERROR "${room} including ${header} failed, but not for want of the header:\n${out}")
  endif()
endforeach()
