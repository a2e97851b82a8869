# Installs into a fresh prefix and runs the installed program headless.
# With README set: first configures and builds in BUILD_DIR exactly as the README's
# Quick start does, so that its install is tried after a user's own build.
include(${CMAKE_CURRENT_LIST_DIR}/run_command.cmake)
if(README)
  # The Quick start's first command: the packages, the build, and the program started.
  file(READ "${README}" readme)
  string(REGEX MATCH "\n## Quick start\n[^`]*```\n([^\n]*)\n```" quick_start "${readme}")
  set(line "${CMAKE_MATCH_1}")
  if(NOT line MATCHES "^apt-get install -y [^&]+ && (cmake -S \\. -B build && cmake --build build[^&]*) && build/src/veltrano$")
    message(FATAL_ERROR "the Quick start's first command is not install && configure && build && run:\n${line}")
  endif()
  set(build "${CMAKE_MATCH_1}")
  string(REPLACE "-B build" "-B '${BUILD_DIR}'" build "${build}")
  string(REPLACE "--build build" "--build '${BUILD_DIR}'" build "${build}")
  file(REMOVE_RECURSE "${BUILD_DIR}")
  get_filename_component(source_dir "${README}" DIRECTORY)
  veltrano_run("${source_dir}" sh -c "${build}")
endif()

file(REMOVE_RECURSE "${PREFIX}")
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
if(README)
  file(REMOVE_RECURSE "${BUILD_DIR}")
endif()
