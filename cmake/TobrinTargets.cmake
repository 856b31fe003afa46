# Build options shared by every target: warnings, Qt strictness, sanitizers.
add_library(tobrin_options INTERFACE)
target_compile_options(tobrin_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${TOBRIN_WERROR}>:-Werror>)
target_compile_definitions(tobrin_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER
  # Every connection names the object whose lifetime ends it (honoured from Qt 6.7 on).
  QT_NO_CONTEXTLESS_CONNECT)
# Relative relocations packed into a bitmap (RELR) rather than 24 bytes each: the table the loader reads at every
# start, and whose pages stay resident, loses about 120 kB. Binaries still start as position-independent ones.
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" TOBRIN_LINKER_PACKS_RELOCATIONS)
if(TOBRIN_LINKER_PACKS_RELOCATIONS)
  target_link_options(tobrin_options INTERFACE -Wl,-z,pack-relative-relocs)
endif()
# Optimised builds give every function and object a section of its own, and the link drops those nothing reaches
# (about 35 kB of the program's code).
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag("-ffunction-sections -fdata-sections" TOBRIN_COMPILER_SPLITS_SECTIONS)
check_linker_flag(CXX "-Wl,--gc-sections" TOBRIN_LINKER_COLLECTS_SECTIONS)
if(TOBRIN_COMPILER_SPLITS_SECTIONS AND TOBRIN_LINKER_COLLECTS_SECTIONS AND NOT TOBRIN_SANITIZE)
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  target_compile_options(tobrin_options INTERFACE "$<${optimised}:-ffunction-sections;-fdata-sections>")
  target_link_options(tobrin_options INTERFACE $<${optimised}:-Wl,--gc-sections>)
endif()
if(TOBRIN_SANITIZE)
  target_compile_options(tobrin_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tobrin_options INTERFACE -fsanitize=address,undefined)
endif()

# A library made of every source in one folder (not its subfolders); skipped while the folder has none.
function(tobrin_add_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN} PRIVATE tobrin_options)
endfunction()

# One GoogleTest program per test folder, run by CTest as one test. With GUI first, the program runs
# inside a QApplication; otherwise inside a QCoreApplication.
function(tobrin_add_test_program folder)
  set(main ${PROJECT_SOURCE_DIR}/tests/common/CoreTestMain.cpp)
  set(libs ${ARGN})
  if(ARGV1 STREQUAL "GUI")
    set(main ${PROJECT_SOURCE_DIR}/tests/common/GuiTestMain.cpp)
    list(POP_FRONT libs)
    list(APPEND libs Qt6::Widgets)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name tobrin_${folder}_tests)
  add_executable(${name} ${sources} ${main})
  target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gmock Qt6::Core Qt6::Test tobrin_options)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE TOBRIN_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  add_test(NAME ${folder} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${folder} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# Every scenario file in a folder runs through the scenario runner as its own test.
function(tobrin_add_scenario_tests folder)
  file(GLOB scenarios CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.json)
  foreach(scenario IN LISTS scenarios)
    get_filename_component(stem ${scenario} NAME_WE)
    add_test(NAME scenario.${stem} COMMAND tobrin-scenario --quiet ${scenario})
    set_tests_properties(scenario.${stem} PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()
