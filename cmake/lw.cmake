# One static library per source folder, named lw_ and the folder's last name
# (ui/platform is lw_platform). Sources are found by glob so that adding a
# file needs no edit here; main programs live in app/.

function(lw_library_name dir out)
  get_filename_component(last ${dir} NAME)
  set(${out} lw_${last} PARENT_SCOPE)
endfunction()

# Makes the libraries of cmake/layers.txt, each linked to the layers it may
# include. A folder with no sources yet makes no library.
function(lw_layers)
  file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/layers.txt lines REGEX "^[a-z]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(POP_FRONT words dir)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT srcs)
      continue()
    endif()
    lw_library_name(${dir} name)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    foreach(below IN LISTS words)
      lw_library_name(${below} dep)
      if(TARGET ${dep})
        target_link_libraries(${name} PUBLIC ${dep})
      endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY LW_ALL_LIBRARIES ${name})
  endforeach()
endfunction()

# Tests: one executable per folder under tests/, named after the folder.
function(lw_test_folder dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${srcs})
  get_property(all GLOBAL PROPERTY LW_ALL_LIBRARIES)
  target_link_libraries(${name} PRIVATE lw_test_support ${all} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    LW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" LW_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
