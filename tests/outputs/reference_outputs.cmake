# SPDX-License-Identifier: MIT
# Runs the committed cases (cases.txt) with the runner and compares the
# SHA-256 of every output with the committed table (hashes.txt), or with
# -DWRITE=ON writes that table anew (scripts/regenerate-reference-outputs).
#   cmake -DCLI=quillmere-cli -DWORK=DIR -DCASES=cases.txt -DHASHES=hashes.txt
#         [-DWRITE=ON] -P reference_outputs.cmake
cmake_minimum_required(VERSION 3.25)
foreach(required CLI WORK CASES HASHES)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "reference_outputs.cmake: -D${required}= is missing")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run_cli name)
  execute_process(COMMAND "${CLI}" ${ARGN}
    OUTPUT_FILE "${WORK}/${name}/log.txt" ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "case ${name}: quillmere-cli ${ARGN} failed (${status}): ${errors}")
  endif()
endfunction()

# Every output of every case, as "case/file sha256" lines.
set(lines "")
file(STRINGS "${CASES}" cases REGEX "^[^#].*: ")
foreach(case IN LISTS cases)
  string(REGEX MATCH "^([^:]+): (.*)$" _ "${case}")
  set(name "${CMAKE_MATCH_1}")
  separate_arguments(arguments UNIX_COMMAND "${CMAKE_MATCH_2}")
  list(POP_FRONT arguments command)
  set(dir "${WORK}/${name}")
  file(MAKE_DIRECTORY "${dir}")
  if(command STREQUAL "run")
    run_cli(${name} run ${arguments} --csv "${dir}/rounds.csv" --dump-world "${dir}/world.txt")
    set(outputs log.txt rounds.csv world.txt)
  elseif(command STREQUAL "sweep")
    run_cli(${name} sweep ${arguments} --progress never --out "${dir}/out")
    set(outputs out/runs.csv out/rounds.csv)
  else()
    message(FATAL_ERROR "case ${name}: unknown command '${command}'")
  endif()
  foreach(output IN LISTS outputs)
    file(SHA256 "${dir}/${output}" hash)
    string(APPEND lines "${name}/${output} ${hash}\n")
  endforeach()
endforeach()

if(WRITE)
  file(WRITE "${HASHES}" "# SHA-256 of the outputs of tests/outputs/cases.txt. Written by\n"
                         "# scripts/regenerate-reference-outputs; a change is recorded in the\n"
                         "# README's changelog of results.\n${lines}")
  message(STATUS "wrote ${HASHES}")
  return()
endif()

file(STRINGS "${HASHES}" expected REGEX "^[^#]")
string(REGEX REPLACE "\n$" "" got "${lines}")
string(REPLACE "\n" ";" got "${got}")
set(differ "")
foreach(line IN LISTS expected)
  if(NOT line IN_LIST got)
    string(APPEND differ "  expected ${line}\n")
  endif()
endforeach()
foreach(line IN LISTS got)
  if(NOT line IN_LIST expected)
    string(APPEND differ "  got      ${line}\n")
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "reference outputs differ (outputs kept in ${WORK}):\n${differ}"
                      "A deliberate change: scripts/regenerate-reference-outputs, and a line in the README's "
                      "changelog of results.")
endif()
file(REMOVE_RECURSE "${WORK}")
list(LENGTH got count)
message(STATUS "all ${count} reference outputs agree")
