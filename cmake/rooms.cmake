# Rooms: each folder of src/ is a library that may use only the rooms below it.
# A target sees headers only through a view of its own in the build tree, which
# links in the rooms (or single headers) it may use and the rooms those reach,
# and its files' includes are checked against what it may use before it builds,
# so that a wrong include fails the build instead of waiting for a reviewer.
# What each room and front end may use is declared once, in src/CMakeLists.txt.

set(VELTRANO_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
set(VELTRANO_ROOM_VIEWS ${PROJECT_BINARY_DIR}/rooms)
set(VELTRANO_INCLUDE_CHECK ${CMAKE_CURRENT_LIST_DIR}/rooms_include_check.cmake)

# The library that holds a use: "screen" and "screen/glyphs.h" are both the screen room.
function(veltrano_room_of use out)
  string(REGEX REPLACE "/.*" "" room "${use}")
  set(${out} veltrano_room_${room} PARENT_SCOPE)
endfunction()

# What the rooms may use, as declared; a room's headers need what its own uses
# hold, so a view also links in, without naming them, the rooms those reach.
# A use of a room not declared yet, or of a header that is not there, stops
# the configuration: left out of a view, it would only show as a missing header.
function(veltrano_room_reach uses out)
  set(reach)
  foreach(use IN LISTS uses)
    string(REGEX REPLACE "/.*" "" room "${use}")
    get_property(declared GLOBAL PROPERTY VELTRANO_ROOM_${room}_DECLARED)
    if(NOT declared)
      message(FATAL_ERROR "room ${room} is used before it is declared, or does not exist")
    endif()
    if(NOT EXISTS ${VELTRANO_SOURCE_ROOT}/${use} OR use MATCHES "(^|/)\\.\\.?(/|$)")
      message(FATAL_ERROR "${use} is not a header of the room ${room}")
    endif()
    get_property(below GLOBAL PROPERTY VELTRANO_ROOM_${room}_REACH)
    list(APPEND reach ${below})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(${out} ${reach} PARENT_SCOPE)
endfunction()

# Gives `target` a view of `uses` (rooms, or room/header for a single header)
# as its only way to the project's headers, and links the libraries behind them.
# The rooms the uses reach in turn are in the view too, for their headers'
# sake; the include check keeps the target's own files to the uses named.
function(veltrano_room_view target)
  set(view ${VELTRANO_ROOM_VIEWS}/${target})
  file(REMOVE_RECURSE ${view})
  veltrano_room_reach("${ARGN}" reach)
  # Whole rooms first: a room reached whole is not cut to the single headers named.
  set(rooms)
  set(headers)
  foreach(use IN LISTS ARGN reach)
    if(use MATCHES "/")
      list(APPEND headers ${use})
    else()
      list(APPEND rooms ${use})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES rooms)
  foreach(use IN LISTS rooms headers)
    get_filename_component(parent ${view}/${use} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${view}/${use})
      file(CREATE_LINK ${VELTRANO_SOURCE_ROOT}/${use} ${view}/${use} SYMBOLIC)
    endif()
    veltrano_room_of(${use} library)
    if(TARGET ${library} AND NOT library STREQUAL target)
      target_link_libraries(${target} PUBLIC ${library})
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()

# The target veltrano_includes_<name>, which checks that every file in
# `folder` names the project's headers as room/header, of a room or a single
# header in the USES given, and none by a path of its own: a quote include is
# looked for beside the file first, where no view stands in the way. BESIDE:
# the files are a front end's outside the rooms, which include each other by
# their bare names. What builds from those files depends on it.
function(veltrano_include_check name folder)
  cmake_parse_arguments(PARSE_ARGV 2 check "BESIDE" "" "USES")
  set(patterns *.h *.hpp *.c *.cc *.cpp *.inc)
  list(TRANSFORM patterns PREPEND ${folder}/)
  if(check_BESIDE)
    file(GLOB files CONFIGURE_DEPENDS ${patterns})
  else()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
  endif()
  set(stamp ${VELTRANO_ROOM_VIEWS}/${name}.includes)
  string(CONCAT settings
    "set(name [==[${name}]==])\n"
    "set(rooms [==[${VELTRANO_SOURCE_ROOT}]==])\n"
    "set(folder [==[${folder}]==])\n"
    "set(uses [==[${check_USES}]==])\n"
    "set(beside [==[${check_BESIDE}]==])\n"
    "set(files [==[${files}]==])\n"
    "set(stamp [==[${stamp}]==])\n")
  # Written only when it changes, so that a configuration checks nothing again.
  set(written "")
  if(EXISTS ${stamp}.cmake)
    file(READ ${stamp}.cmake written)
  endif()
  if(NOT written STREQUAL settings)
    file(WRITE ${stamp}.cmake "${settings}")
  endif()
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSETTINGS=${stamp}.cmake -P ${VELTRANO_INCLUDE_CHECK}
    DEPENDS ${VELTRANO_INCLUDE_CHECK} ${stamp}.cmake ${files}
    COMMENT "Checking the includes of ${name}"
    VERBATIM)
  add_custom_target(veltrano_includes_${name} DEPENDS ${stamp})
endfunction()

# veltrano_room(NAME SOURCES file... USES room-or-header...)
function(veltrano_room name)
  cmake_parse_arguments(PARSE_ARGV 1 room "" "" "SOURCES;USES")
  list(TRANSFORM room_SOURCES PREPEND ${VELTRANO_SOURCE_ROOT}/${name}/)
  add_library(veltrano_room_${name} STATIC ${room_SOURCES})
  # Declared before the view: a room sees its own headers.
  set_property(GLOBAL PROPERTY VELTRANO_ROOM_${name}_DECLARED TRUE)
  set_property(GLOBAL PROPERTY VELTRANO_ROOM_${name}_REACH ${name})
  veltrano_room_view(veltrano_room_${name} ${name} ${room_USES})
  veltrano_include_check(${name} ${VELTRANO_SOURCE_ROOT}/${name} USES ${name} ${room_USES})
  add_dependencies(veltrano_room_${name} veltrano_includes_${name})
  veltrano_room_reach("${room_USES}" reach)
  set_property(GLOBAL PROPERTY VELTRANO_ROOM_${name}_REACH ${name} ${reach})
  set_property(GLOBAL PROPERTY VELTRANO_ROOM_${name}_USES ${room_USES})
  set_property(GLOBAL APPEND PROPERTY VELTRANO_ROOMS ${name})
endfunction()

# veltrano_front_end(NAME FOLDER folder USES room-or-header...): the uses of a
# front end outside the rooms, whose files in `folder` wire one to the
# calculator. Declared with the rooms; its targets take them through
# veltrano_front_end_target.
function(veltrano_front_end name)
  cmake_parse_arguments(PARSE_ARGV 1 front "" "FOLDER" "USES")
  veltrano_room_reach("${front_USES}" reach)
  set_property(GLOBAL PROPERTY VELTRANO_FRONT_END_${name}_USES ${front_USES})
  set_property(GLOBAL PROPERTY VELTRANO_FRONT_END_${name}_FOLDER ${front_FOLDER})
  set_property(GLOBAL APPEND PROPERTY VELTRANO_FRONT_ENDS ${name})
endfunction()

# Gives `target`, made of the files of the front end `name`, its view and its include check.
function(veltrano_front_end_target target name)
  get_property(uses GLOBAL PROPERTY VELTRANO_FRONT_END_${name}_USES)
  get_property(folder GLOBAL PROPERTY VELTRANO_FRONT_END_${name}_FOLDER)
  if(NOT folder)
    message(FATAL_ERROR "no front end ${name} is declared")
  endif()
  veltrano_room_view(${target} ${uses})
  if(NOT TARGET veltrano_includes_${name})  # one check for all the front end's targets
    veltrano_include_check(${name} ${folder} BESIDE USES ${uses})
  endif()
  add_dependencies(${target} veltrano_includes_${name})
endfunction()
