# Project-wide compiler settings: warnings, optional sanitizers.
add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(VORNA_WERROR)
  add_compile_options(-Werror)
endif()
# GCC 12 reports overlapping copies inside std::string at -O2 that cannot happen (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(VORNA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Code linked statically into a plug-in keeps its symbols to itself.
function(vorna_hidden target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# A GoogleTest executable registered with CTest, run with Qt offscreen. QT_MAIN: the shared main
# that creates the run's one QApplication (screen tests); NO_MAIN: the sources bring their own.
# PREFIX goes before every test's name; PROPERTIES are more properties of every test, each with
# one value (gtest_discover_tests flattens a list value).
function(vorna_test name)
  cmake_parse_arguments(T "NO_MAIN;QT_MAIN" "PREFIX" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set(test_main GTest::gtest_main)
  if(T_NO_MAIN)
    set(test_main)
  elseif(T_QT_MAIN)
    set(test_main test_qt_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock ${test_main})
  # Hundreds of tests create databases: their password hashes take the least work.
  if(TARGET test_least_hash_work)
    target_link_libraries(${name} PRIVATE test_least_hash_work)
  endif()
  if(VORNA_SANITIZE)
    # Under the sanitizers a process takes a good part of a second to start, more than most
    # cases take to run: the cases run in a few processes of many cases each (GoogleTest's
    # shards), not one process a case.
    foreach(shard RANGE 3)
      set(test ${T_PREFIX}${name}.shard${shard})
      add_test(NAME ${test} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${test} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=4;GTEST_SHARD_INDEX=${shard}"
        ${T_PROPERTIES})
    endforeach()
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${T_PREFIX}"
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${T_PROPERTIES})
  endif()
endfunction()
