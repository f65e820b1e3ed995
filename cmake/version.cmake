# The version each build says, from the one number of project(): the version
# itself for a release, a development version otherwise, read at every build
# (version_text.cmake) into version_text.h.
option(EQ_RELEASE "A release build: the programs say the version alone (scripts/release.sh sets it)" OFF)

set(EQ_VERSION_TEXT_DIR ${CMAKE_BINARY_DIR}/version)
set(EQ_VERSION_TEXT_HEADER ${EQ_VERSION_TEXT_DIR}/version_text.h)
add_custom_target(eq_version_text
  COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DRELEASE=${EQ_RELEASE}
          -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT=${EQ_VERSION_TEXT_HEADER}
          -P ${CMAKE_CURRENT_LIST_DIR}/version_text.cmake
  BYPRODUCTS ${EQ_VERSION_TEXT_HEADER}
  VERBATIM)

# The sources of the target that name EQ_PROJECT_VERSION get the header: only
# they are compiled again when the text changes.
function(eq_uses_version_text target)
  set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "-include;${EQ_VERSION_TEXT_HEADER}")
  add_dependencies(${target} eq_version_text)
endfunction()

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
  # windres writes no list of the headers it read.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${EQ_VERSION_TEXT_HEADER})
  add_dependencies(${target} eq_version_text)
endfunction()
