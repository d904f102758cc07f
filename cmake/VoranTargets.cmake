# Helpers that make one static library per subsystem folder and one test
# executable per test folder. Sources are collected from the folder, so adding
# a file needs no CMake edit; dependencies are always written out.

set(VORAN_PCH ${PROJECT_SOURCE_DIR}/src/pch.h)
set(VORAN_KERNEL_PCH ${PROJECT_SOURCE_DIR}/src/pch_kernel.h)

# voran_precompile(<target> <headers...>): the headers come first in every
# source of the target, precompiled; with CMAKE_DISABLE_PRECOMPILE_HEADERS
# (builds that share objects across checkouts) they are included as text, so
# a source sees the same declarations either way.
function(voran_precompile target)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    foreach(h IN LISTS ARGN)
      target_compile_options(${target} PRIVATE "SHELL:-include ${h}")
    endforeach()
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# voran_library(<target> <folder below src> DEPS <targets...> [EXCLUDE <regex>...])
# Files below <folder>/kernel form <target>_kernel: plain C++ with Eigen and
# Boost, no Qt. Files below <folder>/ui are left to the window libraries.
function(voran_library target folder)
  cmake_parse_arguments(A "" "" "DEPS;KERNEL_DEPS;EXCLUDE" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER srcs EXCLUDE REGEX "^${dir}/(.*/)?ui/")
  set(ksrcs ${srcs})
  list(FILTER ksrcs INCLUDE REGEX "^${dir}/kernel/")
  list(FILTER srcs EXCLUDE REGEX "^${dir}/kernel/")
  foreach(ex IN LISTS A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()

  set(kdeps)
  if(ksrcs)
    add_library(${target}_kernel STATIC ${ksrcs})
    target_include_directories(${target}_kernel PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target}_kernel PUBLIC Eigen3::Eigen Boost::headers ${A_KERNEL_DEPS})
    set_target_properties(${target}_kernel PROPERTIES AUTOMOC OFF)
    voran_precompile(${target}_kernel ${VORAN_KERNEL_PCH})
    set(kdeps ${target}_kernel)
  endif()

  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(cpps)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Sql ${kdeps} ${A_DEPS})
    voran_precompile(${target} ${VORAN_PCH})
  else()
    add_library(${target} INTERFACE ${srcs})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE Qt6::Core Qt6::Sql ${kdeps} ${A_DEPS})
  endif()
endfunction()

# voran_test(<name> [LAYER] DEPS <targets...>): every *.cpp below tests/<name>
# becomes one executable test_<name>, run through CTest one case at a time.
# It runs with the whole program behind the seams (the services start-up
# installs, tests/support/program); LAYER tests its libraries alone.
function(voran_test name)
  cmake_parse_arguments(A "LAYER" "" "DEPS;FOLDERS" ${ARGN})
  if(NOT A_FOLDERS)
    set(A_FOLDERS ${name})
  endif()
  set(srcs)
  foreach(f IN LISTS A_FOLDERS)
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${f}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE voran_test_support ${A_DEPS} GTest::gtest GTest::gmock)
  if(NOT A_LAYER)
    target_link_libraries(test_${name} PRIVATE voran_test_program)
  endif()
  # The Qt printers go into every test source, so that every instantiation of a
  # GoogleTest printer sees them.
  voran_precompile(test_${name} ${VORAN_PCH} ${PROJECT_SOURCE_DIR}/tests/support/qt_print.h)
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VORAN_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# voran_embed_text(<target> <folder below src> [FROM <root>]): every *.tsv of
# the folder becomes <folder>/<name>.inc below the build's generated/ folder, a
# raw string literal of the file's text that the target's sources #include; so
# published data stay reviewed files beside the code that reads them. FROM
# names another root than src (the shipped reference data below data/).
# Editing such a file re-runs the configuration.
function(voran_embed_text target folder)
  cmake_parse_arguments(A "" "FROM" "" ${ARGN})
  if(NOT A_FROM)
    set(A_FROM ${PROJECT_SOURCE_DIR}/src)
  endif()
  set(out_root ${PROJECT_BINARY_DIR}/generated)
  file(GLOB files CONFIGURE_DEPENDS ${A_FROM}/${folder}/*.tsv)
  foreach(f IN LISTS files)
    get_filename_component(name ${f} NAME)
    file(READ ${f} content)
    file(CONFIGURE OUTPUT ${out_root}/${folder}/${name}.inc
      CONTENT "R\"voran_tsv(@content@)voran_tsv\"\n" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${f})
  endforeach()
  target_include_directories(${target} PRIVATE ${out_root})
endfunction()

# voran_epanet_runner(<target>): the network solver's runner (epanet/ of the
# tree: the Node script voran-epanet and the package files that pin its
# modules) in epanet/ beside the target's executable, where the program looks
# for it; copied again whenever one of them changes. The modules come from
# scripts/deps.sh (a cache folder outside the tree) or from
# "npm ci --omit=dev" in that folder.
function(voran_epanet_runner target)
  get_target_property(dir ${target} BINARY_DIR)
  set(copies)
  foreach(f voran-epanet package.json package-lock.json)
    add_custom_command(OUTPUT ${dir}/epanet/${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/epanet/${f} ${dir}/epanet/${f}
      DEPENDS ${PROJECT_SOURCE_DIR}/epanet/${f}
      VERBATIM)
    list(APPEND copies ${dir}/epanet/${f})
  endforeach()
  add_custom_target(${target}_epanet_runner DEPENDS ${copies})
  add_dependencies(${target} ${target}_epanet_runner)
endfunction()
