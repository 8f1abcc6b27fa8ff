# Installs the build into a fresh folder and fails unless the installed program finds its
# application library there and the modules that library loads on first use (camera, QR
# decoding, secret store) sit beside it, where it looks for them.
#
#   cmake -DBUILD_DIR=<build folder> -DPREFIX=<empty folder> -DPROGRAM=<program's file name>
#         -DMODULES=<module names> -P installed_program.cmake

cmake_minimum_required(VERSION 3.24)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  OUTPUT_QUIET ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the build could not be installed: ${errors}")
endif()

file(GLOB_RECURSE libraries "${PREFIX}/*/libvitrel_pannex_app.so")
list(LENGTH libraries count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "one installed application library expected, found: ${libraries}")
endif()
get_filename_component(folder "${libraries}" DIRECTORY)

set(missing "")
foreach(module IN LISTS MODULES)
  if(NOT EXISTS "${folder}/libvitrel_pannex_${module}.so")
    list(APPEND missing "libvitrel_pannex_${module}.so")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed beside ${libraries}: ${missing}")
endif()

file(GLOB_RECURSE programs "${PREFIX}/*/${PROGRAM}")
if(NOT programs)
  message(FATAL_ERROR "the program ${PROGRAM} was not installed")
endif()
execute_process(COMMAND ldd ${programs} OUTPUT_VARIABLE dependencies RESULT_VARIABLE status)
string(REGEX MATCH "libvitrel_pannex_app\\.so => ([^ ]+)" found "${dependencies}")
get_filename_component(loaded "${CMAKE_MATCH_1}" REALPATH)
get_filename_component(installed "${libraries}" REALPATH)
if(NOT status EQUAL 0 OR NOT found OR NOT loaded STREQUAL installed)
  message(FATAL_ERROR "the installed program does not load the installed library:\n${dependencies}")
endif()
message(STATUS "${programs} loads ${libraries}; its modules are beside it.")
