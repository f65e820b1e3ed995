# The version each build says, from the one number of project(): the version
# itself for a release, a development version otherwise, read at every build
# (version_text.cmake) into version_text.h.
option(EQ_RELEASE "A release build: the programs say the version alone (scripts/release.sh sets it)" OFF)

set(EQ_VERSION_TEXT_DIR ${CMAKE_BINARY_DIR}/version)
add_custom_target(eq_version_text_file
  COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DRELEASE=${EQ_RELEASE}
          -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT=${EQ_VERSION_TEXT_DIR}/version_text.h
          -P ${CMAKE_CURRENT_LIST_DIR}/version_text.cmake
  BYPRODUCTS ${EQ_VERSION_TEXT_DIR}/version_text.h
  VERBATIM)

# Code that links this sees the text as EQ_PROJECT_VERSION.
add_library(eq_version_text INTERFACE)
target_include_directories(eq_version_text INTERFACE ${EQ_VERSION_TEXT_DIR})
target_compile_options(eq_version_text INTERFACE
  "$<$<COMPILE_LANGUAGE:C,CXX>:SHELL:-include ${EQ_VERSION_TEXT_DIR}/version_text.h>")
add_dependencies(eq_version_text eq_version_text_file)

# A version resource for a Windows DLL or program of the product: the four-part
# number is the release's, the texts say the build's version, and the company
# and copyright are the licence's.
function(eq_version_resource target description)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL SHARED_LIBRARY)
    set(file_type VFT_DLL)
    set(file_suffix ${CMAKE_SHARED_LIBRARY_SUFFIX})
  else()
    set(file_type VFT_APP)
    set(file_suffix ${CMAKE_EXECUTABLE_SUFFIX})
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  target_include_directories(${target} PRIVATE ${EQ_VERSION_TEXT_DIR})
  add_dependencies(${target} eq_version_text_file)
endfunction()
