# Build helpers shared by every folder of the project.

# Our own code builds without warnings; third-party headers come in as system headers.
function(tavlorin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
endfunction()

# Qt-heavy targets compile the common Qt headers once.
function(tavlorin_qt_pch target)
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/qt_pch.h)
endfunction()

# Adds every immediate child folder of `dir` that holds a CMakeLists.txt, in name order, so that a
# new subsystem or game only has to bring its own folder.
function(tavlorin_add_subdirs dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${dir} ${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${dir}/${child} AND EXISTS ${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# One static library per subsystem or game, linked into the application library `app`.
#   tavlorin_component(name [QT] SOURCES ... [DEPS ...])
# QT marks a Qt-heavy component (precompiled headers); rules engines leave it out and link no Qt.
function(tavlorin_component name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tavlorin_warnings(${name})
  if(ARG_QT)
    tavlorin_qt_pch(${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY TAVLORIN_APP_COMPONENTS ${name})
endfunction()

# One test program per subsystem; runs headless under ctest.
#   tavlorin_test(name SOURCES ... [DEPS ...] [WINDOW] [TIMEOUT s])
# WINDOW tests need a real X display (the test script runs ctest under Xvfb); all others use the
# offscreen platform.
function(tavlorin_test name)
  cmake_parse_arguments(ARG "WINDOW" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  tavlorin_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(ARG_WINDOW)
    set(env "QT_QPA_PLATFORM=xcb")
  else()
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${env};TAVLORIN_SOURCE_DIR=${PROJECT_SOURCE_DIR};TAVLORIN_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# Declares the module class of a hand-built game, so the catalogue can create it in its place of the
# registration order (data/catalog/hand_built_games.tsv). `HEADER` is relative to app/.
#   tavlorin_game_module(<component> CLASS <ModuleClass> HEADER <path>)
function(tavlorin_game_module target)
  cmake_parse_arguments(ARG "" "CLASS;HEADER" "" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TAVLORIN_GAME_MODULES "${ARG_CLASS}|${ARG_HEADER}|${target}")
endfunction()

# Turns a tab-separated data file into the rows of a C++ initializer list at configure time. Each row that
# is not a comment must match PATTERN and becomes TEMPLATE with its groups (\\1, \\2 ...) filled in; COUNT,
# when given, is the exact number of rows the file must hold.
#   tavlorin_tsv_to_inc(SOURCE <tsv> OUTPUT <inc> PATTERN <regex> TEMPLATE <text> [COUNT n])
function(tavlorin_tsv_to_inc)
  cmake_parse_arguments(ARG "" "SOURCE;OUTPUT;PATTERN;TEMPLATE;COUNT" "" ${ARGN})
  get_filename_component(name ${ARG_SOURCE} NAME)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_SOURCE})
  file(STRINGS ${ARG_SOURCE} rows ENCODING UTF-8)
  set(entries "")
  set(count 0)
  foreach(row IN LISTS rows)
    if(row MATCHES "^#")
      continue()
    endif()
    if(NOT row MATCHES "${ARG_PATTERN}")
      message(FATAL_ERROR "${name}: bad row '${row}'")
    endif()
    string(REGEX REPLACE "${ARG_PATTERN}" "${ARG_TEMPLATE}" entry "${row}")
    string(APPEND entries "    ${entry}\n")
    math(EXPR count "${count} + 1")
  endforeach()
  if(DEFINED ARG_COUNT AND NOT count EQUAL ARG_COUNT)
    message(FATAL_ERROR "${name}: expected ${ARG_COUNT} rows, found ${count}")
  endif()
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${ARG_SOURCE})
  file(CONFIGURE OUTPUT ${ARG_OUTPUT} CONTENT "// Generated from ${relative}.\n${entries}")
endfunction()
