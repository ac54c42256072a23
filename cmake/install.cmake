# What an installed copy holds beyond the programs and their companion files
# (app/CMakeLists.txt): the manual pages, the documents, and the changelog
# and copyright a Debian system expects of every package.

# The version the program shows is the one source of the version.
file(STRINGS ${CMAKE_SOURCE_DIR}/base/version.h lw_version_line REGEX "kVersion = \"[^\"]+\"")
if(NOT lw_version_line MATCHES "\"([^\"]+)\"")
  message(FATAL_ERROR "base/version.h: no kVersion = \"...\" line to take the version from")
endif()
set(LW_VERSION ${CMAKE_MATCH_1})

# packaging/changelog names each version; its newest entry must be this one,
# and its sign-off gives the package's maintainer.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog lw_changelog)
list(GET lw_changelog 0 lw_changelog_top)
if(NOT lw_changelog_top MATCHES "^ledgerwick \\(${LW_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog: the newest entry is not for version ${LW_VERSION}: ${lw_changelog_top}")
endif()
foreach(line IN LISTS lw_changelog)
  if(line MATCHES "^ -- (.+ <[^>]+>)  ")
    set(LW_MAINTAINER ${CMAKE_MATCH_1})
    break()
  endif()
endforeach()

find_program(LW_GZIP gzip REQUIRED)

# Compressed as Debian wants them: best compression, no name or time inside,
# so the same sources give the same bytes.
function(lw_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${LW_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
endfunction()

set(lw_man_pages ledgerwick.1 lwtool.1 ledgerwick.ini.5)
set(lw_compressed "")
foreach(page IN LISTS lw_man_pages)
  configure_file(${CMAKE_SOURCE_DIR}/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  lw_gzip(${CMAKE_BINARY_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page}.gz)
  list(APPEND lw_compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  string(REGEX MATCH "[0-9]$" section ${page})
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
lw_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
list(APPEND lw_compressed ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_target(lw_compressed_docs ALL DEPENDS ${lw_compressed})

install(FILES
  ${CMAKE_SOURCE_DIR}/README.md
  ${CMAKE_SOURCE_DIR}/docs/usage.md
  ${CMAKE_SOURCE_DIR}/docs/platform.md
  ${CMAKE_SOURCE_DIR}/docs/performance.md
  ${CMAKE_SOURCE_DIR}/docs/reliability.md
  ${CMAKE_SOURCE_DIR}/docs/postgresql.md
  ${CMAKE_SOURCE_DIR}/docs/packaging.md
  ${CMAKE_SOURCE_DIR}/packaging/copyright
  ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
