# Runs one driver script and compares its output with the expected file.
string(REGEX REPLACE "\\.qbl$" ".out" expected_file "${SCRIPT}")
execute_process(COMMAND ${QBL} ${SCRIPT}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(READ ${expected_file} expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "output differs for ${SCRIPT}\n--- expected\n${expected}\n--- got\n${out}\n--- stderr\n${err}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "qbl exited ${rc}: ${err}")
endif()
