# The database layer reaches PostgreSQL through libpq, loaded with dlopen
# only when the job book is on a server (pgsql/libpq_library.cpp): the build
# needs its headers, the programs do not link it, and the package depends on
# libpq5 by name (cmake/package.cmake). No other module sees its headers.
find_package(PostgreSQL REQUIRED)
target_include_directories(lw_pgsql PRIVATE ${PostgreSQL_INCLUDE_DIRS})
target_link_libraries(lw_pgsql PRIVATE ${CMAKE_DL_LIBS})
