# Build helpers shared by every folder of the project.

# Our own code builds without warnings; third-party headers come in as system headers.
function(tavlorin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(TAVLORIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The precompiled headers are compiled once for the whole build, by two small anchor targets (one for the
# application's Qt components, one for the test programs), and reused by every target of their kind: a
# target-per-game catalogue would otherwise compile the same headers once per game. GCC only takes a
# precompiled header made with the same code-generation options, so a test's anchor is built like an
# executable and a component's like a library.
function(tavlorin_make_pch_anchors)
  add_library(tavlorin_pch_qt STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
  target_link_libraries(tavlorin_pch_qt PUBLIC Qt6::Widgets nlohmann_json::nlohmann_json)
  target_precompile_headers(tavlorin_pch_qt PRIVATE ${PROJECT_SOURCE_DIR}/cmake/qt_pch.h)
  tavlorin_warnings(tavlorin_pch_qt)
endfunction()

# Qt asks everything that uses it for -fPIC; test programs take it whether or not they reach Qt, so that one
# precompiled header fits them all.
function(tavlorin_test_code_model target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(${target} PRIVATE -fPIC)
endfunction()

function(tavlorin_make_test_pch_anchors)
  foreach(kind plain qt)
    add_library(tavlorin_pch_test_${kind} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
    tavlorin_test_code_model(tavlorin_pch_test_${kind})
    target_link_libraries(tavlorin_pch_test_${kind} PUBLIC GTest::gtest GTest::gmock nlohmann_json::nlohmann_json)
    tavlorin_warnings(tavlorin_pch_test_${kind})
  endforeach()
  # Not Qt6::Test: it defines the test's own build folder, which differs per program.
  target_link_libraries(tavlorin_pch_test_qt PUBLIC Qt6::Widgets)
  target_precompile_headers(tavlorin_pch_test_plain PRIVATE ${PROJECT_SOURCE_DIR}/cmake/test_pch.h)
  target_precompile_headers(tavlorin_pch_test_qt PRIVATE ${PROJECT_SOURCE_DIR}/cmake/test_pch.h
    ${PROJECT_SOURCE_DIR}/cmake/qt_pch.h)
endfunction()

# Qt-heavy targets take the shared precompiled Qt headers. GCC refuses a precompiled header made under other
# Qt module macros, so every such target sees the modules the header was made with.
function(tavlorin_qt_pch target)
  target_link_libraries(${target} PRIVATE Qt6::Widgets nlohmann_json::nlohmann_json)
  target_precompile_headers(${target} REUSE_FROM tavlorin_pch_qt)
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
  tavlorin_unity(${name})
  tavlorin_automoc(${name} ${ARG_SOURCES})
  if(ARG_QT)
    tavlorin_qt_pch(${name})
    set_property(GLOBAL APPEND PROPERTY TAVLORIN_QT_COMPONENTS ${name})
  endif()
  set_property(GLOBAL APPEND PROPERTY TAVLORIN_APP_COMPONENTS ${name})
endfunction()

# Runs moc only for targets whose listed sources declare Qt meta-objects: a moc step and its compiled unit
# in every game and test target would cost more than the games themselves.
function(tavlorin_automoc target)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE)
    if(EXISTS ${path})
      file(STRINGS ${path} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      if(hits)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# Unity batches for a target when the build asks for them: each batch is a generated file that includes up to
# eight of the target's own sources. The batches name their sources by paths relative to themselves, so a
# batch reads the same in every clone whose build folder sits at the same place, and ccache can answer it
# from its direct cache without running the preprocessor (CMake's own batches name them by absolute paths).
function(tavlorin_unity target)
  if(NOT TAVLORIN_UNITY_BUILD)
    return()
  endif()
  # A batch includes its sources like headers, so GCC takes a test fixture in an anonymous namespace for
  # a header's type leaking out; within one program that is harmless.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  get_target_property(sources ${target} SOURCES)
  set(members "")
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE)
    # Generated sources stay apart: whether they exist yet at configure time must not change the batches.
    string(FIND "${path}" "${PROJECT_BINARY_DIR}/" in_build)
    # A source with compile options of its own (an instruction set) is compiled alone, where they reach
    # only it.
    get_source_file_property(own_options ${path} COMPILE_OPTIONS)
    if(path MATCHES "\\.(cpp|cc|cxx)$" AND EXISTS ${path} AND NOT in_build EQUAL 0 AND NOT own_options)
      list(APPEND members ${path})
    endif()
  endforeach()
  list(LENGTH members count)
  if(count LESS 2)
    return()
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity)
  set(batch 0)
  set(content "")
  set(in_batch 0)
  foreach(path IN LISTS members)
    file(RELATIVE_PATH relative ${folder} ${path})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL 8)
      file(CONFIGURE OUTPUT ${folder}/unity_${batch}.cpp CONTENT "${content}")
      target_sources(${target} PRIVATE ${folder}/unity_${batch}.cpp)
      math(EXPR batch "${batch} + 1")
      set(content "")
      set(in_batch 0)
    endif()
  endforeach()
  if(in_batch GREATER 0)
    file(CONFIGURE OUTPUT ${folder}/unity_${batch}.cpp CONTENT "${content}")
    target_sources(${target} PRIVATE ${folder}/unity_${batch}.cpp)
  endif()
  set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()

# Adds the ctest run `name` of the test program `program` (with any further arguments) under the environment
# `env`. A long program runs as `shards` tests of GoogleTest's own sharding, so ctest spreads it over the cores.
function(tavlorin_test_runs name program env timeout shards)
  if(shards)
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}_${shard} COMMAND ${program} ${ARGN})
      set_tests_properties(${name}_${shard} PROPERTIES TIMEOUT ${timeout}
        ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${program} ${ARGN})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} ENVIRONMENT "${env}")
  endif()
endfunction()

function(tavlorin_x_display_lock name shards)
  set(tests ${name})
  if(shards)
    math(EXPR last "${shards} - 1")
    set(tests "")
    foreach(shard RANGE ${last})
      list(APPEND tests ${name}_${shard})
    endforeach()
  endif()
  set_tests_properties(${tests} PROPERTIES RESOURCE_LOCK x_display)
endfunction()

# One test program per subsystem; runs headless under ctest.
#   tavlorin_test(name SOURCES ... [DEPS ...] [WINDOW] [SEPARATE] [TIMEOUT s] [RATIO2 | RATIO2_FILTER pattern]
#                 [XCB_FILTER pattern])
# WINDOW tests need a real X display (the test script runs ctest under Xvfb); all others use the
# offscreen platform. XCB_FILTER runs the GoogleTest tests it names once more as `name_xcb` on the real X
# display, the player's platform, where a window is active only once the server says so and keeps its
# buffer in a format of its own. SEPARATE keeps the sources out of unity
# batches (files that reuse each other's names).
# RATIO2 runs the program a second time as `name_ratio2` on a screen of pixel ratio 2, as a HiDPI player's
# window paints, where a partial repaint must still leave what a whole one shows; RATIO2_FILTER runs only the
# GoogleTest tests it names there (a program whose other tests cost much and check no painting).
function(tavlorin_test name)
  cmake_parse_arguments(ARG "WINDOW;SEPARATE;RATIO2" "TIMEOUT;SHARDS;RATIO2_FILTER;XCB_FILTER" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  tavlorin_test_code_model(${name})
  tavlorin_warnings(${name})
  if(NOT ARG_SEPARATE)
    tavlorin_unity(${name})
  endif()
  tavlorin_automoc(${name} ${ARG_SOURCES})
  # A test that reaches Qt, directly or through a Qt component, takes the Qt flavour of the headers.
  get_property(qt_components GLOBAL PROPERTY TAVLORIN_QT_COMPONENTS)
  set(pch tavlorin_pch_test_plain)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^Qt6::" OR dep IN_LIST qt_components)
      set(pch tavlorin_pch_test_qt)
    endif()
  endforeach()
  if(pch STREQUAL "tavlorin_pch_test_qt")
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
  endif()
  target_precompile_headers(${name} REUSE_FROM ${pch})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(ARG_WINDOW)
    set(env "QT_QPA_PLATFORM=xcb")
  else()
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  set(paths "TAVLORIN_SOURCE_DIR=${PROJECT_SOURCE_DIR};TAVLORIN_BINARY_DIR=${PROJECT_BINARY_DIR}")
  tavlorin_test_runs(${name} ${name} "${env};${paths}" "${ARG_TIMEOUT}" "${ARG_SHARDS}")
  # The programs on the one X display take turns: each activates its windows, and a window another program
  # activated meanwhile would take the keys the test sends.
  if(ARG_WINDOW)
    tavlorin_x_display_lock(${name} "${ARG_SHARDS}")
  endif()
  if(ARG_XCB_FILTER)
    tavlorin_test_runs(${name}_xcb ${name} "QT_QPA_PLATFORM=xcb;${paths}" "${ARG_TIMEOUT}" ""
      "--gtest_filter=${ARG_XCB_FILTER}")
    tavlorin_x_display_lock(${name}_xcb "")
  endif()
  set(env "${env};${paths}")
  if(ARG_RATIO2 OR ARG_RATIO2_FILTER)
    set(filter "")
    if(ARG_RATIO2_FILTER)
      set(filter "--gtest_filter=${ARG_RATIO2_FILTER}")
    endif()
    add_test(NAME ${name}_ratio2 COMMAND ${name} ${filter})
    set_tests_properties(${name}_ratio2 PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env};QT_SCALE_FACTOR=2")
  endif()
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

# A plug-in as a library of its own in data/plugins/, which the host loads on the first call on its channel:
# what the plug-in links stays out of the program's start. `entry` defines the registration entry point.
function(tavlorin_plugin_module name entry plugin)
  add_library(${name} MODULE ${entry})
  target_link_libraries(${name} PRIVATE ${plugin})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${TAVLORIN_DATA_DIR}/plugins
    RUNTIME_OUTPUT_DIRECTORY ${TAVLORIN_DATA_DIR}/plugins
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(NOT WIN32 AND NOT APPLE)
    target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,-O1 -Wl,--as-needed)
  endif()
  tavlorin_warnings(${name})
endfunction()
