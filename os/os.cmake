# The printer port layer sends reports to CUPS through libcups, loaded with
# dlopen only when a report goes to a queue (os/cups_library.cpp): the build
# needs its headers, the programs do not link it, and the package depends on
# libcups2 by name (cmake/package.cmake). No other module sees its headers.
find_package(Cups REQUIRED)
target_include_directories(lw_os PRIVATE ${CUPS_INCLUDE_DIRS})
target_link_libraries(lw_os PRIVATE ${CMAKE_DL_LIBS})
