# lintian on the package: no error, no warning, and every information tag explained in the
# packaging notes (doc/packaging.md).
find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message("SKIPPED: lintian not found (Debian: apt-get install lintian)")
  return()
endif()
file(GLOB package "${OUT}/veltrano_*.deb")
list(LENGTH package packages)
if(NOT packages EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUT}, found: ${package}")
endif()
# lintian exits 0, or 1 when it reports errors (looked at below); anything else
# means it did not check the package.
execute_process(COMMAND ${LINTIAN} -I --tag-display-limit 0 ${package}
                OUTPUT_VARIABLE report ERROR_VARIABLE problems RESULT_VARIABLE status)
if(NOT status MATCHES "^[01]$")
  message(FATAL_ERROR "lintian did not run (${status}): ${problems}")
endif()
message("${report}")
file(READ ${REASONS} reasons)
string(REGEX MATCHALL "(^|\n)[A-Z]: [^\n]*" lines "${report}")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  # A static-pie program (the release build's, never a distribution's) looks to
  # lintian like a shared library that names no C library.
  if(STATIC AND line MATCHES "^W: veltrano: shared-library-lacks-prerequisites \\[usr/bin/veltrano\\]$")
    continue()
  endif()
  if(line MATCHES "^[EW]: ")
    message(SEND_ERROR "lintian: ${line}")
  elseif(line MATCHES "^I: [^ ]+: ([^ ]+)")
    string(FIND "${reasons}" "`${CMAKE_MATCH_1}`" at)
    if(at LESS 0)
      message(SEND_ERROR "lintian: ${line}\n  (not named in doc/packaging.md)")
    endif()
  endif()
endforeach()
