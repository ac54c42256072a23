# The terminal backend asks terminfo (ncurses' tinfo) what the terminal can do.
find_library(LW_TINFO_LIBRARY NAMES tinfo ncurses REQUIRED)
find_path(LW_TERM_INCLUDE term.h REQUIRED)
target_link_libraries(lw_platform PUBLIC ${LW_TINFO_LIBRARY})
target_include_directories(lw_platform PRIVATE ${LW_TERM_INCLUDE})
