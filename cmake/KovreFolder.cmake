# kovre_folder(NAME DEPS... [TEST_DEPS DEPS...]): the library of a source
# folder from its *.cc files, linked with DEPS, and its GoogleTest executable
# from its *_test.cc files, linked with the library and TEST_DEPS (fakes and
# fixtures, which may come from any layer).
function(kovre_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "TEST_DEPS")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  list(FILTER sources EXCLUDE REGEX "(_test|_fuzz|_main)\\.cc$")
  if(NOT sources)
    # A folder whose code is still all in headers.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${arg_UNPARSED_ARGUMENTS})
  else()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_UNPARSED_ARGUMENTS})
    target_compile_options(${name} PRIVATE ${KOVRE_NUMERIC_WARNINGS})
  endif()
  if(KOVRE_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
    if(tests)
      add_executable(${name}_tests ${tests})
      target_link_libraries(${name}_tests PRIVATE ${name} ${arg_TEST_DEPS}
                            GTest::gtest_main GTest::gmock)
      gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60)
    endif()
  endif()
endfunction()
