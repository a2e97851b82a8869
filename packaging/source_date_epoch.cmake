# SOURCE_DATE_EPOCH: the caller's, or the time of the source's last commit.
# Sets source_date_epoch (empty when neither is known).
function(veltrano_source_date_epoch source_dir)
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(epoch STREQUAL "")
    find_program(GIT git)
    if(GIT)
      execute_process(COMMAND ${GIT} -C ${source_dir} log -1 --format=%ct
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE status ERROR_QUIET)
      if(status)
        set(epoch "")
      endif()
    endif()
  endif()
  set(source_date_epoch "${epoch}" PARENT_SCOPE)
endfunction()
