# The database layer reaches PostgreSQL through libpq; no other module sees
# its headers.
find_package(PostgreSQL REQUIRED)
target_link_libraries(lw_pgsql PRIVATE PostgreSQL::PostgreSQL)
