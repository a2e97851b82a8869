# For the test scripts: runs a command in a folder; a failure ends the test with its output.
function(veltrano_run folder)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${folder}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(status)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${status}):\n${log}")
  endif()
endfunction()
