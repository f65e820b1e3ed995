# The layering check on small trees of its own: each include form that points
# where the table forbids, and a folder with code that the table does not
# list, fail it; includes the table allows, in every form, pass.
# Usage: cmake -DCHECK=<check_layering.cmake> -DWORK_DIR=<folder> -P check_layering_cases.cmake
cmake_minimum_required(VERSION 3.20)

set(failures "")

# A tree of four folders, then `file` holding `text`; the check must end in
# `outcome` (PASS or FAIL) and, on a failure, name `file`.
function(expect_case name outcome file text)
  set(root ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/layers.txt
       "src/module: src/levels src/text\nsrc/levels: src/text\nsrc/text:\nbench: src/text\n")
  file(WRITE ${root}/src/module/study.h "#pragma once\n")
  file(WRITE ${root}/src/levels/level_table.h "#pragma once\n#include \"text/line.h\"\n")
  file(WRITE ${root}/src/text/line.h "#pragma once\n#include <cstddef>\n")
  file(WRITE ${root}/bench/main.cpp "#include \"text/line.h\"\n")
  file(WRITE ${root}/${file} "${text}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -DTABLE=${root}/layers.txt
                          -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    set(got PASS)
  else()
    set(got FAIL)
  endif()
  string(FIND "${err}" "${file}" named)
  if(NOT got STREQUAL outcome OR (outcome STREQUAL "FAIL" AND named EQUAL -1))
    set(failures "${failures}\n  ${name}: expected ${outcome}, got ${got}:\n${out}${err}" PARENT_SCOPE)
  endif()
endfunction()

expect_case(angle_brackets_up FAIL src/levels/slot.cpp "#include <module/study.h>")
expect_case(relative_path_up FAIL src/text/line.cpp "#include \"../levels/level_table.h\"")
expect_case(plain_quotes_up FAIL src/text/arena.cpp "#include \"levels/level_table.h\"")
expect_case(relative_beside_up FAIL src/levels/deep/walk.cpp "#include \"../../module/study.h\"")
expect_case(folder_not_checked_before FAIL bench/workload.cpp "#include \"module/study.h\"")
expect_case(folder_not_in_the_table FAIL viewer/page.cpp "#include <vector>")
expect_case(every_form_allowed PASS src/module/run.cpp
            "#include \"../levels/level_table.h\"\n#include <text/line.h>\n#include \"levels/level_table.h\"\n#include <vector>\n#include \"study.h\"")

if(failures)
  message(FATAL_ERROR "the layering check judged wrongly:${failures}")
endif()
message(STATUS "the layering check fails on every forbidden form and passes the allowed ones")
