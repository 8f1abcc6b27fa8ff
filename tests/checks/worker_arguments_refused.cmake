# Builds each case of worker_arguments.cpp (the targets vp_worker_case_<n> of BUILD_DIR): case 0
# must build, every other case must fail on the worker's own refusal, not on another error.
# Arguments: BUILD_DIR, CASES (the number of cases).
math(EXPR last "${CASES} - 1")
set(failures "")
foreach(n RANGE ${last})
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target vp_worker_case_${n}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(n EQUAL 0)
    if(NOT status EQUAL 0)
      string(APPEND failures "case 0 (values) does not build:\n${output}\n")
    endif()
  elseif(status EQUAL 0)
    string(APPEND failures "case ${n} builds: the worker took what it must refuse\n")
  elseif(NOT output MATCHES "a worker receives values")
    string(APPEND failures "case ${n} fails for another reason:\n${output}\n")
  else()
    message(STATUS "case ${n} refused")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "values build; the ${last} other cases are refused")
