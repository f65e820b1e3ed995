# Fails when a function that src/platform/'s headers declare for the module
# can escape the fault layer: it must be listed in the fault layer's twins
# (tests/platform/faults/twins.txt), or carry on its line, or on the
# comment line just above, the mark "no fault twin: cannot fail" or "no fault twin: built on
# twinned calls". Functions are the declarations and inline definitions at
# namespace level, which in these headers start at the line's start.
# Usage: cmake -DSOURCE_DIR=<root> -P check_fault_twins.cmake
cmake_minimum_required(VERSION 3.20)

file(STRINGS ${SOURCE_DIR}/tests/platform/faults/twins.txt twins REGEX "^[^#]")
file(GLOB headers ${SOURCE_DIR}/src/platform/*.h)

set(declaration "^[A-Za-z_][A-Za-z0-9_:<>*&, ]* [*&]?([A-Za-z_][A-Za-z0-9_]*)\\(")
set(not_a_function "^(using|struct|enum|class|namespace|static_assert|template|return|constexpr) ")
set(mark "no fault twin: (cannot fail|built on twinned calls)")

set(problems "")
foreach(header IN LISTS headers)
  file(READ ${header} text)
  # A line may hold a ';', which would split it as a list.
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(above "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${declaration}" matched "${line}")
    set(name "${CMAKE_MATCH_1}")
    if(matched AND NOT line MATCHES "${not_a_function}")
      list(FIND twins ${name} twin)
      if(twin EQUAL -1 AND NOT line MATCHES "${mark}" AND NOT above MATCHES "${mark}")
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${header})
        string(APPEND problems "\n  ${name} (${shown}): no fault twin and no mark")
      endif()
    endif()
    # A mark above counts only on a comment line, not at the end of the declaration before.
    if(line MATCHES "^ *//")
      set(above "${line}")
    else()
      set(above "")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Platform functions that can escape the fault layer: give each a twin "
                      "(tests/platform/faults/twins.txt) or mark its declaration:${problems}")
endif()
