# The printer port layer sends reports to CUPS through libcups; no other
# module sees its headers.
find_package(Cups REQUIRED)
target_link_libraries(lw_os PRIVATE Cups::Cups)
