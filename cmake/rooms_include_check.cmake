# The include check of one room or front end, a step of its build:
#   cmake -DSETTINGS=file -P rooms_include_check.cmake
# with the settings that veltrano_include_check (rooms.cmake) writes: `name`,
# `rooms` (the folder whose folders are the rooms), `uses`, `beside`, `files`
# and `stamp`, written once every include holds.
#
# A view keeps a file from the rooms its uses do not reach; this keeps it to the
# uses it names, and to the one way of naming the project's headers,
# "room/header", which a view cannot: a quote include is looked for beside the
# including file first. So the check refuses, every one of them listed:
# - a path with "." or ".." in it, or from the root ("../term/terminal.h");
# - a bare name in quotes ("calculator.h"), found beside the file, unless the
#   files are a front end's outside the rooms and the name is a file beside it;
# - a room's header, in quotes or brackets, of a room not among the uses (of a
#   room used for single headers, any other header of it);
# - anything else in quotes that is not a room's header, and an include it
#   cannot read (one through a macro).
# Lines are read as they stand: an include in a comment or a disabled block
# counts too.

cmake_minimum_required(VERSION 3.25)
include(${SETTINGS})
file(REMOVE ${stamp})

file(GLOB entries LIST_DIRECTORIES true RELATIVE ${rooms} ${rooms}/*)
set(room_names)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${rooms}/${entry})
    list(APPEND room_names ${entry})
  endif()
endforeach()

set(directive "^[ \t]*(#|%:)[ \t]*(include_next|include|import)")
set(refused "")
set(count 0)
foreach(file IN LISTS files)
  get_filename_component(folder ${file} DIRECTORY)
  file(STRINGS ${file} lines REGEX "${directive}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(NOT line MATCHES "${directive}")
      continue()  # the rest of a line that held a ";"
    endif()
    set(reason "")
    if(NOT line MATCHES "${directive}[ \t]*(\"([^\"]*)\"|<([^>]*)>)")
      set(reason "an include the check cannot read: name the header in quotes")
    else()
      string(SUBSTRING "${CMAKE_MATCH_3}" 0 1 opening)
      set(header "${CMAKE_MATCH_4}${CMAKE_MATCH_5}")
      set(quoted FALSE)
      if(opening STREQUAL "\"")
        set(quoted TRUE)
      endif()
      string(REGEX REPLACE "/.*" "" first "${header}")
      if(header STREQUAL "")
        set(reason "no header named")
      elseif(header MATCHES "(^|/)\\.\\.?(/|$)" OR header MATCHES "^/")
        set(reason "a path relative to the file or absolute: name the header room/header")
      elseif(NOT header MATCHES "/")
        if(quoted AND NOT (beside AND EXISTS ${folder}/${header}))
          set(reason "found beside the file: name the header room/header")
        endif()
      elseif(first IN_LIST room_names)
        if(NOT first IN_LIST uses AND NOT header IN_LIST uses)
          string(REPLACE ";" ", " named "${uses}")
          set(reason "${name} may not use ${first}; it uses ${named}")
        endif()
      elseif(quoted)
        set(reason "not a room's header, found beside the file: name the header room/header")
      endif()
    endif()
    if(NOT reason STREQUAL "")
      string(APPEND refused "  ${file}: ${line}: ${reason}\n")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
endforeach()

if(count GREATER 0)
  message("${refused}")
  message(FATAL_ERROR "${name}: ${count} include(s) refused")
endif()
file(WRITE ${stamp} "")
