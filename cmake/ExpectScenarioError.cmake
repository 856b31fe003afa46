# Runs the scenario runner on a scenario that must be refused: passes only when the runner exits with
# EXIT_CODE and its error line matches ERROR_REGEX.
#   cmake -DRUNNER=... -DSCENARIO=... -DEXIT_CODE=2 -DERROR_REGEX=... -P ExpectScenarioError.cmake
execute_process(COMMAND "${RUNNER}" --quiet "${SCENARIO}" RESULT_VARIABLE exitCode ERROR_VARIABLE errorText
                OUTPUT_QUIET)
string(STRIP "${errorText}" errorText)
if(NOT exitCode STREQUAL EXIT_CODE)
  message(FATAL_ERROR "exit code ${exitCode}, expected ${EXIT_CODE}; error output: ${errorText}")
endif()
if(NOT errorText MATCHES "${ERROR_REGEX}")
  message(FATAL_ERROR "error line \"${errorText}\" does not match \"${ERROR_REGEX}\"")
endif()
message(STATUS "refused as expected: ${errorText}")
