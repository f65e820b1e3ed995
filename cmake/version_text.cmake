# Script: writes the version text of a build into a C header, at each build.
# A release says its version. Any other build is a development build of the
# next patch version, with its commit when the sources are a git checkout of
# their own: 1.2.1-dev+3f9c2e1 after 1.2.0, which sorts after the release it
# follows. The header is written only when the text changes, so that an
# unchanged text rebuilds nothing.
# cmake -DVERSION=X.Y.Z -DRELEASE=ON|OFF -DSOURCE_DIR=... -DOUTPUT=header -P version_text.cmake

if(NOT VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "version_text: \"${VERSION}\" is not X.Y.Z")
endif()

# The commit of the sources, or "" when they are no git checkout of their own
# (a copy of the files, or a folder inside another project's checkout).
function(source_commit result)
  set(${result} "" PARENT_SCOPE)
  find_program(GIT git)
  if(NOT GIT)
    return()
  endif()
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel HEAD
                  OUTPUT_VARIABLE answer ERROR_QUIET RESULT_VARIABLE status
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    return()
  endif()
  string(REPLACE "\n" ";" answer "${answer}")
  list(GET answer 0 top)
  list(GET answer 1 commit)
  file(REAL_PATH ${top} top)
  file(REAL_PATH ${SOURCE_DIR} source)
  if(top STREQUAL source)
    string(SUBSTRING ${commit} 0 7 short)
    set(${result} ${short} PARENT_SCOPE)
  endif()
endfunction()

if(RELEASE)
  set(text ${VERSION})
else()
  math(EXPR next_patch "${CMAKE_MATCH_3} + 1")
  set(text ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${next_patch}-dev)
  source_commit(commit)
  if(commit)
    string(APPEND text "+${commit}")
  endif()
endif()

file(CONFIGURE OUTPUT ${OUTPUT} CONTENT
     "// The version this build says, written by cmake/version_text.cmake.\n#define EQ_PROJECT_VERSION \"${text}\"\n")
