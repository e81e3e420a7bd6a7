# Shared build settings of the project's own targets.

if(EMSCRIPTEN)
  # Never the host's /usr/include: a folder that links only the header-only libraries the game uses.
  set(GR_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
  file(MAKE_DIRECTORY ${GR_WEB_INCLUDE})
  foreach(lib glm nlohmann stb CLI)
    if(NOT EXISTS ${GR_WEB_INCLUDE}/${lib})
      file(CREATE_LINK /usr/include/${lib} ${GR_WEB_INCLUDE}/${lib} SYMBOLIC)
    endif()
  endforeach()
  add_library(gr_thirdparty INTERFACE)
  target_include_directories(gr_thirdparty SYSTEM INTERFACE ${GR_WEB_INCLUDE})
  target_compile_options(gr_thirdparty INTERFACE -fwasm-exceptions)
  target_link_options(gr_thirdparty INTERFACE -fwasm-exceptions)
else()
  find_package(glm REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)
  add_library(gr_thirdparty INTERFACE)
  target_link_libraries(gr_thirdparty INTERFACE glm::glm nlohmann_json::nlohmann_json)
  target_include_directories(gr_thirdparty SYSTEM INTERFACE /usr/include/stb)
endif()
target_compile_definitions(gr_thirdparty INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Warnings as errors on our own code only.
function(gr_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 warns about an overlapping memcpy inside its own <bits/char_traits.h> once std::string
  # concatenation is inlined at -O2 and above, a known false positive of that version; no code of
  # ours is involved, so only this warning and only for GCC 12 (a later GCC is left to warn).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
  endif()
endfunction()

# gr_library(name folder-sources... DEPS libs...)
function(gr_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC gr_thirdparty ${ARG_DEPS})
  gr_target_settings(${name})
endfunction()

# gr_test(name SOURCES ... DEPS ...): a GoogleTest binary registered with CTest. Its main() is
# tests/TestMain.cpp, which installs the platform's durable file writer.
function(gr_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} gr_test_main GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gr_target_settings(${name})
  # Temporary files go under the build folder, so two checkouts testing at once never share one.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
    TEST_LIST ${name}_TESTS PROPERTIES ENVIRONMENT "TMPDIR=${CMAKE_BINARY_DIR}/test-tmp")
  # The labels are set apart: the discovered tests get PROPERTIES as one flat list, in which two labels
  # become a label and a property named after the second, and that one swallowed ENVIRONMENT.
  if(ARG_LABELS)
    set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${labels_file}
      "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
  endif()
endfunction()

# gr_web_app(target): links an executable as the web build's page script (.js + .wasm, and .data with the
# preloaded data/ folder) and puts the files of web/ (our own page) next to it.
function(gr_web_app target)
  if(NOT EMSCRIPTEN)
    return()
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH
    -lidbfs.js -lopenal -fwasm-exceptions)
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
  if(data_files)
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/data@/data")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files})
  endif()
  # The page, its manifest, service worker and icons, in the same folders as under web/.
  file(GLOB_RECURSE page_files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/web ${PROJECT_SOURCE_DIR}/web/*)
  set(copied)
  foreach(name ${page_files})
    set(file ${PROJECT_SOURCE_DIR}/web/${name})
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${out} DEPENDS ${file} VERBATIM)
    list(APPEND copied ${out})
  endforeach()
  add_custom_target(${target}_page ALL DEPENDS ${copied})
  # Building the game alone (./test builds just this target for the web) still lays out the page.
  add_dependencies(${target} ${target}_page)
endfunction()
