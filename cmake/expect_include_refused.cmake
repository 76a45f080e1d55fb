# SPDX-License-Identifier: MIT
# Builds TARGET in BUILD_DIR and succeeds only if the compiler refused it
# because HEADER cannot be found: a layer's include the wrong way.
#   cmake -DBUILD_DIR=... -DTARGET=... -DHEADER=... -P expect_include_refused.cmake
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled: ${HEADER} is reachable from a layer below it")
endif()
string(FIND "${output}" "${HEADER}: No such file" gccSays)
string(FIND "${output}" "'${HEADER}' file not found" clangSays)
if(gccSays EQUAL -1 AND clangSays EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed for another reason than a missing ${HEADER}:\n${output}")
endif()
