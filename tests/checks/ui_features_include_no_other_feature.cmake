# Fails when a folder of the UI reaches into a feature folder that is not its own. Each folder
# directly under UI_DIR is a feature (players/, editor/, item_dialogs/...) unless named shared or
# root: a feature includes its own files and the shared folders only; a shared folder includes
# shared folders only; the root, which puts the features together at start, includes anything. A
# feature opens another's screen through the dialog registry, never by its header, so that each
# can change, or be left out, alone.
#
#   cmake -DUI_DIR=<the ui folder> -DSHARED=<folders> -DROOT=<folders>
#         -P ui_features_include_no_other_feature.cmake
#
# Only the spelling "ui/<folder>/..." is read: the one the sources use.

cmake_minimum_required(VERSION 3.24)

if(NOT IS_DIRECTORY "${UI_DIR}")
  message(FATAL_ERROR "UI_DIR is not a folder: '${UI_DIR}'")
endif()
if(NOT SHARED)
  message(FATAL_ERROR "SHARED names no folder")
endif()

file(GLOB_RECURSE files RELATIVE "${UI_DIR}" "${UI_DIR}/*.h" "${UI_DIR}/*.cpp")
list(SORT files)
set(faults "")
foreach(file IN LISTS files)
  if(NOT file MATCHES "^([^/]+)/")
    continue()
  endif()
  set(folder "${CMAKE_MATCH_1}")
  if(folder IN_LIST ROOT)
    continue()
  endif()
  file(STRINGS "${UI_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]ui/([^/>\"]+)/[^>\"]*[>\"]")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(target STREQUAL folder OR target IN_LIST SHARED)
      continue()
    endif()
    string(REGEX MATCH "ui/[^>\"]+" name "${line}")
    if(folder IN_LIST SHARED)
      set(why "a shared folder reaching into a feature")
    else()
      set(why "a feature reaching into another")
    endif()
    string(APPEND faults "  ${file}: ${name} (${why})\n")
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "UI folders include another feature's files:\n${faults}"
    "Open another feature's screen or dialog through the dialog registry, or move what several "
    "features use into a shared folder (${SHARED}).")
endif()
message(STATUS "No UI feature includes another; the shared folders include no feature.")
