# The manual page as the two formatters read it: neither may say a word.
foreach(tool mandoc groff)
  find_program(${tool}_program ${tool})
  if(NOT ${tool}_program)
    message("SKIPPED: ${tool} not found (Debian: apt-get install mandoc groff)")
    return()
  endif()
endforeach()
execute_process(COMMAND ${mandoc_program} -Tlint ${PAGE} OUTPUT_VARIABLE mandoc_says
                ERROR_VARIABLE mandoc_says)
execute_process(COMMAND ${groff_program} -man -ww -z ${PAGE} OUTPUT_VARIABLE groff_says
                ERROR_VARIABLE groff_says)
if(NOT mandoc_says STREQUAL "" OR NOT groff_says STREQUAL "")
  message(FATAL_ERROR "mandoc -Tlint:\n${mandoc_says}\ngroff -man -ww -z:\n${groff_says}")
endif()
file(STRINGS ${PAGE} title REGEX "^\\.TH ")
if(NOT title MATCHES "^\\.TH VELTRANO 1 [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] \"veltrano ${VERSION}\" ")
  message(FATAL_ERROR "the title line lacks the date or the version ${VERSION}: ${title}")
endif()
