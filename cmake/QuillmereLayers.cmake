# SPDX-License-Identifier: MIT
# The tree is built in layers, lowest first: numeric, model, stats, dynamics;
# beside each other over them view and experiments; pictures over both; then
# the front-ends cli, python (each over experiments) and app (over view). Each folder is a library that declares the layers it
# builds on, and its headers are reachable as "folder/name.h" only from
# targets that link it: every folder gets an include root of its own in the
# build tree holding just a link to itself. The project's root is on no
# include path, so an include the wrong way fails to compile.

# Makes target's folder (a top-level folder of the tree) reachable to the
# target and to everything that links it.
function(quillmere_layer target folder)
  set(root "${PROJECT_BINARY_DIR}/layers/${folder}")
  if(NOT EXISTS "${root}/${folder}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()

# Adds a test that passes when a file including `header` fails to compile
# against what `target` may see, for want of that header.
function(quillmere_layer_refusal target header)
  string(MAKE_C_IDENTIFIER "refuse_${target}_${header}" name)
  set(source "${PROJECT_BINARY_DIR}/layer_refusals/${name}.cpp")
  file(WRITE "${source}" "#include \"${header}\"\n")
  add_library(${name} OBJECT EXCLUDE_FROM_ALL "${source}")
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "MODULE_LIBRARY")
    # A module cannot be linked to: the file sees what the module's own sources see.
    target_include_directories(${name} PRIVATE "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  else()
    target_link_libraries(${name} PRIVATE ${target})
  endif()
  add_test(NAME "layers.${target}.cannot_include.${header}"
    COMMAND "${CMAKE_COMMAND}" -DBUILD_DIR=${PROJECT_BINARY_DIR} -DTARGET=${name} -DHEADER=${header}
            -P "${PROJECT_SOURCE_DIR}/cmake/expect_include_refused.cmake")
  # It runs the build tool on this build folder; nothing else may meanwhile.
  set_tests_properties("layers.${target}.cannot_include.${header}" PROPERTIES RUN_SERIAL TRUE LABELS layers)
endfunction()
