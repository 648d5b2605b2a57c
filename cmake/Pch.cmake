# Precompiled headers for clean builds (./test.sh turns them on): the standard library, Qt and
# GoogleTest make up most of what every source parses. A compiled header only serves sources built
# with the same code-generation flags and the same definitions its headers read, so there is one
# per kind of target: libraries whose symbols stay hidden, other libraries and programs, test
# programs (which alone see GoogleTest's macros), each with and without Qt. Programs are built
# position-independent like the libraries, so one header serves both. Only system headers go in,
# and a build without them (the presets' default) still shows a source that misses an include.
option(VORNA_PCH "Precompile the system headers most sources include" OFF)

set(VORNA_PCH_STD_HEADERS
    <algorithm> <array> <atomic> <charconv> <chrono> <cmath> <cstdint> <cstdio> <cstdlib>
    <cstring> <deque> <exception> <filesystem> <fstream> <functional> <iostream> <limits> <map>
    <memory> <mutex> <optional> <set> <span> <sstream> <stdexcept> <string> <string_view>
    <unordered_map> <unordered_set> <utility> <variant> <vector>)
set(VORNA_PCH_QT_HEADERS
    <QApplication> <QImage> <QKeyEvent> <QLineEdit> <QMouseEvent> <QPainter> <QTableView>
    <QWidget>)

# One host target per kind; the others reuse its compiled header. Qt's headers go only into the
# headers of targets built with Qt, whose definitions (QT_NO_DEBUG and the like) they depend on.
function(vorna_pch_host name)
  cmake_parse_arguments(H "HIDDEN;TEST;QT" "" "" ${ARGN})
  set(src ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(WRITE ${src} "// Compiles the precompiled header only.\n")
  add_library(${name} OBJECT ${src})
  set(headers ${VORNA_PCH_STD_HEADERS})
  if(H_QT)
    # Core's definitions (every Qt target has them), Widgets' folders.
    target_link_libraries(${name} PRIVATE Qt6::Core)
    target_include_directories(${name} SYSTEM PRIVATE
                               $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
    list(APPEND headers ${VORNA_PCH_QT_HEADERS})
  endif()
  if(H_TEST)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  if(H_HIDDEN)
    vorna_hidden(${name})
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# Whether TARGET links Qt, directly or through the project's own libraries.
function(vorna_pch_uses_qt target out)
  get_property(known GLOBAL PROPERTY vorna_pch_qt_${target} SET)
  if(known)
    get_property(r GLOBAL PROPERTY vorna_pch_qt_${target})
    set(${out} ${r} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY vorna_pch_qt_${target} OFF)
  set(r OFF)
  get_target_property(imported ${target} IMPORTED)
  if(NOT imported)
    get_target_property(libs ${target} LINK_LIBRARIES)
    get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
    foreach(l ${libs} ${ilibs})
      if(l MATCHES "^Qt6::")
        set(r ON)
        break()
      elseif(TARGET ${l})
        vorna_pch_uses_qt(${l} sub)
        if(sub)
          set(r ON)
          break()
        endif()
      endif()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY vorna_pch_qt_${target} ${r})
  set(${out} ${r} PARENT_SCOPE)
endfunction()

# Every C++ target of DIR and below, recursively.
function(vorna_pch_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    vorna_pch_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Call once, after every target exists.
function(vorna_pch_apply)
  if(NOT VORNA_PCH)
    return()
  endif()
  foreach(qt "" QT)
    vorna_pch_host(vorna_pch_hidden${qt} HIDDEN ${qt})
    vorna_pch_host(vorna_pch_plain${qt} ${qt})
    vorna_pch_host(vorna_pch_test${qt} TEST ${qt})
  endforeach()
  vorna_pch_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    if(t MATCHES "^vorna_pch_")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    get_target_property(vis ${t} CXX_VISIBILITY_PRESET)
    get_target_property(inl ${t} VISIBILITY_INLINES_HIDDEN)
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(vis STREQUAL "hidden" AND inl)
      set(host vorna_pch_hidden)
    elseif(vis STREQUAL "hidden")
      continue()
    elseif(libs MATCHES "GTest::")
      set(host vorna_pch_test)
    else()
      set(host vorna_pch_plain)
    endif()
    vorna_pch_uses_qt(${t} qt)
    if(qt)
      string(APPEND host QT)
    endif()
    # GCC 12 then inlines the string routines into sources' own code and reports copies beyond
    # any object size that cannot happen (its bug 105329 again, under another warning).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${t} PRIVATE -Wno-stringop-overflow -Wno-array-bounds)
    endif()
    if(type STREQUAL "EXECUTABLE")
      target_compile_options(${t} PRIVATE -fPIC)
    endif()
    target_precompile_headers(${t} REUSE_FROM ${host})
  endforeach()
endfunction()
