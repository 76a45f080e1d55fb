# SPDX-License-Identifier: MIT
# Manual pages made at build time by help2man from the programs' own --help,
# the text their option declarations print, so a page says what the program
# accepts; installed into man1. Left out where the built programs cannot run
# here (a cross build) and in the sanitizer builds, which are not installed.
include(GNUInstallDirs)
option(QUILLMERE_MAN_PAGES "Manual pages made by help2man from the programs' --help" ON)
find_program(QUILLMERE_HELP2MAN help2man)
if(QUILLMERE_MAN_PAGES AND (CMAKE_CROSSCOMPILING OR QUILLMERE_SANITIZE OR QUILLMERE_TSAN))
  set(QUILLMERE_MAN_PAGES OFF)
elseif(QUILLMERE_MAN_PAGES AND NOT QUILLMERE_HELP2MAN)
  message(STATUS "Manual pages: skipped (needs help2man)")
  set(QUILLMERE_MAN_PAGES OFF)
endif()
set(QUILLMERE_MAN_DIR "${PROJECT_BINARY_DIR}/man")
# Every page, for builds that make only the targets they name.
add_custom_target(quillmere_man_pages ALL)

# quillmere_man_page(PAGE TARGET NAME "what it is" [HELP "command --help"] INCLUDE file.h2m)
function(quillmere_man_page page target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "NAME;HELP;INCLUDE" "")
  if(NOT QUILLMERE_MAN_PAGES)
    return()
  endif()
  if(NOT arg_HELP)
    set(arg_HELP "--help")
  endif()
  set(output "${QUILLMERE_MAN_DIR}/${page}.1")
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${QUILLMERE_MAN_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen
            "${QUILLMERE_HELP2MAN}" --no-info --section 1 --manual "Quillmere Manual"
            --source "Quillmere ${PROJECT_VERSION}" --name "${arg_NAME}"
            --version-string "${page} ${PROJECT_VERSION}" --help-option "${arg_HELP}"
            --include "${arg_INCLUDE}" --output "${output}" "$<TARGET_FILE:${target}>"
    DEPENDS ${target} "${arg_INCLUDE}"
    COMMENT "Manual page ${page}(1)"
    VERBATIM)
  add_custom_target(man_${page} DEPENDS "${output}")
  add_dependencies(quillmere_man_pages man_${page})
  install(FILES "${output}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endfunction()
