# One static library per source folder. Sources are found by glob so that
# adding a file needs no edit here; main programs live in app/.
set(LW_LIBRARIES "")

function(lw_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  # ui/ holds ui/platform, which is a library of its own.
  if(dir STREQUAL "ui")
    list(FILTER srcs EXCLUDE REGEX "/ui/platform/")
  endif()
  if(NOT srcs)
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set(deps "")
  foreach(dep IN LISTS ARGN)
    if(TARGET ${dep})
      list(APPEND deps ${dep})
    else()
      # A dependency with no sources yet: inherit its dependencies instead.
      get_property(inherited GLOBAL PROPERTY LW_DEPS_${dep})
      list(APPEND deps ${inherited})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${deps})
  set_property(GLOBAL PROPERTY LW_DEPS_${name} ${deps})
  set_property(GLOBAL APPEND PROPERTY LW_ALL_LIBRARIES ${name})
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
