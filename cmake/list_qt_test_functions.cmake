# Writes the ctest entries of a Qt Test program, one per test function as the program lists
# them (-functions), each named SUITE.function and run on the offscreen platform. Run after the
# program is built:
#   cmake -D PROGRAM=... -D SUITE=... -D OUTPUT=... -P list_qt_test_functions.cmake
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PROGRAM}" -functions
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions failed (${result}):\n${listing}${errors}")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" functions "${listing}")
if(NOT functions)
  message(FATAL_ERROR "${PROGRAM} -functions listed no test function:\n${listing}")
endif()
set(entries "")
foreach(function IN LISTS functions)
  string(REPLACE "()" "" function "${function}")
  set(name "${SUITE}.${function}")
  string(APPEND entries "add_test([=[${name}]=] [=[${PROGRAM}]=] [=[${function}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen"
    " TIMEOUT 120)\n")
endforeach()
file(WRITE "${OUTPUT}" "${entries}")
