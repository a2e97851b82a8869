# Every time in the package is the source's date, so two builds of one commit give the same
# bytes. CPack's Debian generator takes it from SOURCE_DATE_EPOCH.
include(${CMAKE_CURRENT_LIST_DIR}/source_date_epoch.cmake)
veltrano_source_date_epoch(${CPACK_VELTRANO_SOURCE_DIR})
if(source_date_epoch STREQUAL "")
  message(WARNING "Neither SOURCE_DATE_EPOCH nor a git checkout: the package's times are today's")
else()
  set(ENV{SOURCE_DATE_EPOCH} ${source_date_epoch})
endif()
