# Rooms: each folder of src/ is a library that may use only the rooms below it.
# A target sees headers only through a view of its own in the build tree, which
# links in exactly the rooms (or single headers) it may use, so that a wrong
# include fails to build instead of waiting for a reviewer.

set(VELTRANO_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
set(VELTRANO_ROOM_VIEWS ${PROJECT_BINARY_DIR}/rooms)

# The library that holds a use: "screen" and "screen/glyphs.h" are both the screen room.
function(veltrano_room_of use out)
  string(REGEX REPLACE "/.*" "" room "${use}")
  set(${out} veltrano_room_${room} PARENT_SCOPE)
endfunction()

# What the rooms may use, as declared; a room's headers need what its own uses
# hold, so a view also links in, without naming them, the rooms those reach.
function(veltrano_room_reach uses out)
  set(reach)
  foreach(use IN LISTS uses)
    string(REGEX REPLACE "/.*" "" room "${use}")
    get_property(declared GLOBAL PROPERTY VELTRANO_ROOM_${room}_DECLARED)
    if(NOT declared)
      message(FATAL_ERROR "room ${room} is used before it is declared, or does not exist")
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
# sake; the include check (rooms_include_check.cmake) keeps the target's own
# files to the uses named.
function(veltrano_room_view target)
  set(view ${VELTRANO_ROOM_VIEWS}/${target})
  file(REMOVE_RECURSE ${view})
  veltrano_room_reach("${ARGN}" reach)
  set(shown ${ARGN})
  foreach(room IN LISTS reach)
    if(NOT room IN_LIST shown)
      list(APPEND shown ${room})
    endif()
  endforeach()
  foreach(use IN LISTS shown)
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

# veltrano_room(NAME SOURCES file... USES room-or-header...)
function(veltrano_room name)
  cmake_parse_arguments(PARSE_ARGV 1 room "" "" "SOURCES;USES")
  list(TRANSFORM room_SOURCES PREPEND ${VELTRANO_SOURCE_ROOT}/${name}/)
  add_library(veltrano_room_${name} STATIC ${room_SOURCES})
  # Declared before the view: a room sees its own headers.
  set_property(GLOBAL PROPERTY VELTRANO_ROOM_${name}_DECLARED TRUE)
  set_property(GLOBAL PROPERTY VELTRANO_ROOM_${name}_REACH ${name})
  veltrano_room_view(veltrano_room_${name} ${name} ${room_USES})
  veltrano_room_reach("${room_USES}" reach)
  set_property(GLOBAL PROPERTY VELTRANO_ROOM_${name}_REACH ${name} ${reach})
  set_property(GLOBAL PROPERTY VELTRANO_ROOM_${name}_USES ${room_USES})
endfunction()
