# Runs PROGRAM (with ARGS, a list) and passes only when it fails with a
# report that matches FINDING: proof that the build's sanitizers turn a
# fault into a failure.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with 0 despite its fault:\n${out}${err}")
endif()
if(NOT err MATCHES "${FINDING}")
  message(FATAL_ERROR "${PROGRAM} failed (${result}) without the report '${FINDING}':\n${out}${err}")
endif()
