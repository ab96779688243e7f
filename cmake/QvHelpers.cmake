# qv_add_tests(NAME <target> LABEL <label> [SOURCES extra...] [LIBS extra...])
# Builds every *_test.cpp of the calling directory into one GoogleTest program that links the
# `app` library, and registers each test case with CTest under the label.
function(qv_add_tests)
  cmake_parse_arguments(ARG "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${ARG_NAME} ${_tests} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE qv_test_support ${ARG_LIBS})
  # Programs with the same libraries share one precompiled header; Qt Test's per-folder paths
  # (unused here) would make every program's macros differ.
  target_compile_options(${ARG_NAME} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
  get_property(_pch_owner GLOBAL PROPERTY QV_TEST_PCH_OWNER)
  if(ARG_LIBS OR NOT _pch_owner)
    target_precompile_headers(${ARG_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/app/pch_ui.h <gtest/gtest.h>)
    if(NOT ARG_LIBS)
      set_property(GLOBAL PROPERTY QV_TEST_PCH_OWNER ${ARG_NAME})
    endif()
  else()
    target_precompile_headers(${ARG_NAME} REUSE_FROM ${_pch_owner})
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL}
               ENVIRONMENT QT_QPA_PLATFORM=offscreen
               TIMEOUT 300)
endfunction()
