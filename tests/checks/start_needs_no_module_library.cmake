# Fails when the application's shared library needs, itself or through the libraries it needs, a
# library that only one of its modules should bring (the camera's, QR decoding's, the secret
# store's, the network's): loading it would then load that library at every start.
#
#   cmake -DLIBRARY=<shared library> -P start_needs_no_module_library.cmake

cmake_minimum_required(VERSION 3.24)

execute_process(COMMAND ldd "${LIBRARY}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd could not read ${LIBRARY}: ${errors}")
endif()

set(found "")
foreach(name IN ITEMS libQt6Network libQt6Multimedia libZXing libqt6keychain libgssapi_krb5
    libproxy)
  if(listing MATCHES "(^|[\n\t ])${name}[.]so")
    list(APPEND found ${name})
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "${LIBRARY} loads at start what a module should load later: ${found}")
endif()
message(STATUS "${LIBRARY} loads none of its modules' libraries at start.")
