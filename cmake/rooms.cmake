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

# Gives `target` a view of `uses` (rooms, or room/header for a single header)
# as its only way to the project's headers, and links the libraries behind them.
function(veltrano_room_view target)
  set(view ${VELTRANO_ROOM_VIEWS}/${target})
  file(REMOVE_RECURSE ${view})
  foreach(use IN LISTS ARGN)
    get_filename_component(parent ${view}/${use} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${VELTRANO_SOURCE_ROOT}/${use} ${view}/${use} SYMBOLIC)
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
  veltrano_room_view(veltrano_room_${name} ${name} ${room_USES})
endfunction()
