# Fails when the application's shared library needs, itself or through the libraries it needs, a
# library that only one of its modules, or the first HTTP request, should load: loading it would
# then load that library at every start.
#
#   cmake -DLIBRARY=<shared library> -DLATE=<library names> -P start_needs_no_module_library.cmake

cmake_minimum_required(VERSION 3.24)

execute_process(COMMAND ldd "${LIBRARY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd could not read ${LIBRARY}: ${errors}")
endif()

set(found "")
if(NOT LATE)
  message(FATAL_ERROR "no library named to look for")
endif()
foreach(name IN LISTS LATE)
  if(listing MATCHES "(^|[\n\t ])${name}[.]so")
    list(APPEND found ${name})
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "${LIBRARY} loads at start what a module should load later: ${found}")
endif()
message(STATUS "${LIBRARY} loads none of its modules' libraries at start.")
