# The options, answered without a terminal: standard input is a file and both outputs are
# captured. One case a line: arguments | status | standard output | standard error.
set(usage_start "Usage: veltrano [--help | --version]\n")
set(hint "Try 'veltrano --help' for more information.\n")

function(check arguments status out err)
  execute_process(COMMAND ${PROGRAM} ${arguments} INPUT_FILE /dev/null
                  RESULT_VARIABLE got_status OUTPUT_VARIABLE got_out ERROR_VARIABLE got_err)
  if(NOT got_status STREQUAL status)
    message(SEND_ERROR "veltrano ${arguments}: status ${got_status}, expected ${status}")
  endif()
  if(out MATCHES "^Usage:")
    string(FIND "${got_out}" "${out}" at)
    if(NOT at EQUAL 0 OR NOT got_out MATCHES "man veltrano\n$")
      message(SEND_ERROR "veltrano ${arguments}: not the usage on standard output:\n${got_out}")
    endif()
  elseif(NOT got_out STREQUAL out)
    message(SEND_ERROR "veltrano ${arguments}: standard output\n'${got_out}'\nexpected\n'${out}'")
  endif()
  if(NOT got_err STREQUAL err)
    message(SEND_ERROR "veltrano ${arguments}: standard error\n'${got_err}'\nexpected\n'${err}'")
  endif()
endfunction()

check("--help" 0 "${usage_start}" "")
check("-h" 0 "${usage_start}" "")
check("--version" 0 "veltrano ${VERSION}\n" "")
# --help and --version are taken wherever they stand, whatever stands beside them.
check("--help;--bogus" 0 "${usage_start}" "")
check("-x;--help" 0 "${usage_start}" "")
check("--lap;45;--help" 0 "${usage_start}" "")
check("--version;--bogus" 0 "veltrano ${VERSION}\n" "")
check("--bogus;--version" 0 "veltrano ${VERSION}\n" "")
check("--lap;45;--version" 0 "veltrano ${VERSION}\n" "")
check("--bogus" 2 "" "veltrano: unknown option '--bogus'\n${hint}")
check("--helpx" 2 "" "veltrano: unknown option '--helpx'\n${hint}")  # no abbreviations or extras
check("--HELP" 2 "" "veltrano: unknown option '--HELP'\n${hint}")
check("lap" 2 "" "veltrano: unexpected argument 'lap'\n${hint}")

check("--lap;1:05.3;--length;0.75" 0
      "       LAP TIME =  1:05.3\n  AVERAGE SPEED =  41.35 mph\n   TRACK LENGTH = 0.750 miles\n   LAP TIME INC = 0.00 seconds\n"
      "")
check("--lap;abc;--length;1" 2 "" "veltrano: --lap 'abc' is not a number\n")
check("--table;--lap;45;--length;1" 2 ""
      "veltrano: --table needs an --increment other than 0: its nine columns would be one lap time\n${hint}")

# An output that cannot be written is a failure, not a silent success, and says why.
foreach(option --help --version)
  execute_process(COMMAND ${PROGRAM} ${option} INPUT_FILE /dev/null OUTPUT_FILE /dev/full
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 1 OR NOT errors STREQUAL "veltrano: writing standard output: No space left on device\n")
    message(SEND_ERROR "veltrano ${option} > /dev/full: status ${status}, expected 1; said '${errors}'")
  endif()
endforeach()

# A refusal whose message cannot be written still ends with the refusal's status.
execute_process(COMMAND ${PROGRAM} --bogus INPUT_FILE /dev/null OUTPUT_QUIET ERROR_FILE /dev/full
                RESULT_VARIABLE status)
if(NOT status EQUAL 2)
  message(SEND_ERROR "veltrano --bogus 2> /dev/full: status ${status}, expected 2")
endif()
