# Installs into a fresh prefix and runs the installed program headless.
file(REMOVE_RECURSE "${PREFIX}")
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)
veltrano_run("${BUILD_DIR}" "${CMAKE_COMMAND}" --install . --prefix "${PREFIX}")
foreach(path bin/veltrano share/man/man1/veltrano.1.gz share/doc/veltrano/copyright
             share/doc/veltrano/changelog.gz)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(WRITE "${PREFIX}/keys" "i\r3.75\r260\r6")
execute_process(COMMAND "${PREFIX}/bin/veltrano" INPUT_FILE "${PREFIX}/keys"
                OUTPUT_VARIABLE screen RESULT_VARIABLE status)
if(status OR NOT screen MATCHES "       LAP TIME =  0:45.0\n")
  message(FATAL_ERROR "installed program gave status ${status} and:\n${screen}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
