# Fails when the application's shared library exports anything but its entry: the layers are
# built with hidden visibility and the module is linked with its export list
# (app/app_exports.map), so a symbol that shows up here slipped past both.
#
#   cmake -DNM=<nm> -DLIBRARY=<shared library> -DENTRY=<mangled entry> -P exports_entry_only.cmake

cmake_minimum_required(VERSION 3.24)

execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}: ${errors}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(exported "")
foreach(line IN LISTS lines)
  # "<address> <kind> <name>". A lower-case kind is a local symbol that the table keeps for the
  # module's own relocations: nothing outside can bind to it. Only u (unique), v and w (weak) are
  # global although lower case.
  if(line MATCHES "^[0-9a-fA-F]* +([A-Za-z]) +(.+)$")
    set(name "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 MATCHES "^[A-Zuvw]$")
      list(APPEND exported "${name}")
    endif()
  endif()
endforeach()

if(NOT exported STREQUAL ENTRY)
  list(JOIN exported "\n  " shown)
  message(FATAL_ERROR "${LIBRARY} should export ${ENTRY} alone; it exports:\n  ${shown}")
endif()
message(STATUS "${LIBRARY} exports ${ENTRY} alone.")
