# Fails when a source includes a header of a folder above its own. The module's
# folders, top to bottom: module, levels, notes_file, text, host, platform;
# hostsim may use host and platform only.
# Usage: cmake -DSOURCE_DIR=<project root> -P check_layering.cmake
set(layers module levels notes_file text host platform)

# The folders that a file of `folder` may include from.
function(allowed_folders folder result)
  if(folder STREQUAL "hostsim")
    set(${result} hostsim host platform PARENT_SCOPE)
    return()
  endif()
  list(FIND layers ${folder} at)
  list(SUBLIST layers ${at} -1 below)
  set(${result} ${below} PARENT_SCOPE)
endfunction()

set(violations "")
foreach(folder IN LISTS layers ITEMS hostsim)
  if(folder STREQUAL "hostsim")
    set(root ${SOURCE_DIR}/hostsim)
  else()
    set(root ${SOURCE_DIR}/src/${folder})
  endif()
  allowed_folders(${folder} allowed)
  file(GLOB_RECURSE sources ${root}/*.h ${root}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^/\"]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^/\"]+)/.*" "\\1" included "${line}")
      list(FIND allowed ${included} ok)
      list(FIND layers ${included} known)
      if(ok EQUAL -1 AND (NOT known EQUAL -1 OR folder STREQUAL "hostsim"))
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
        string(APPEND violations "\n  ${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "includes that point up the layers:${violations}")
endif()
message(STATUS "every include points down the layers")
