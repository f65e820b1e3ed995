# The layering check on small trees of its own: each include form that points
# where the table forbids, and a folder with code that the table does not
# list, fail it; includes the table allows, in every form, pass.
# Usage: cmake -DCHECK=<check_layering.cmake> -DWORK_DIR=<folder> -P check_layering_cases.cmake
cmake_minimum_required(VERSION 3.20)

set(failures "")
include(${CMAKE_CURRENT_LIST_DIR}/check_outcome.cmake)

# Runs the check on the tree at `root` with `table`; it must end in `outcome`
# (PASS or FAIL) and, on a failure, name `file`.
function(judge name root table outcome file)
  expect_check_outcome(${name} ${outcome} ${file} -DSOURCE_DIR=${root} -DTABLE=${table})
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# A tree of four folders, with `rows` added to their table, then `file`
# holding `text`.
function(expect_case name outcome file text)
  set(root ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/layers.txt
       "src/module: src/levels src/text\nsrc/levels: src/text\nsrc/text:\nbench: src/text\n${ARGN}")
  file(WRITE ${root}/src/module/study.h "#pragma once\n")
  file(WRITE ${root}/src/levels/level_table.h "#pragma once\n#include \"text/line.h\"\n")
  file(WRITE ${root}/src/text/line.h "#pragma once\n#include <cstddef>\n")
  file(WRITE ${root}/bench/main.cpp "#include \"text/line.h\"\n")
  file(WRITE ${root}/${file} "${text}\n")
  judge(${name} ${root} ${root}/layers.txt ${outcome} ${file})
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The repository's own table on a tree of empty headers (each file that a row
# names, and the headers the probes include), then `file` holding `text`.
get_filename_component(own_table ${CHECK} DIRECTORY)
set(own_table ${own_table}/source_layers.txt)
function(expect_own_table_case name outcome file text)
  set(root ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${root})
  file(STRINGS ${own_table} file_rows REGEX "^[^#: \t]+\\.[A-Za-z]+:")
  set(headers src/host/host_string.h src/host/host_seam.h src/levels/level_sink.h
              src/module/study.h src/module/input_table.h src/text/owned_text.h
              tools_platform/library.h tests/platform/faults/faults.h)
  foreach(row IN LISTS file_rows)
    string(REGEX REPLACE ":.*" "" named "${row}")
    list(APPEND headers ${named})
  endforeach()
  foreach(header IN LISTS headers)
    file(WRITE ${root}/${header} "#pragma once\n")
  endforeach()
  file(WRITE ${root}/${file} "${text}\n")
  judge(${name} ${root} ${own_table} ${outcome} ${file})
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

expect_case(angle_brackets_up FAIL src/levels/slot.cpp "#include <module/study.h>")
expect_case(relative_path_up FAIL src/text/line.cpp "#include \"../levels/level_table.h\"")
expect_case(plain_quotes_up FAIL src/text/arena.cpp "#include \"levels/level_table.h\"")
expect_case(relative_beside_up FAIL src/levels/deep/walk.cpp "#include \"../../module/study.h\"")
expect_case(folder_not_checked_before FAIL bench/workload.cpp "#include \"module/study.h\"")
expect_case(folder_not_in_the_table FAIL viewer/page.cpp "#include <vector>")
expect_case(every_form_allowed PASS src/module/run.cpp
            "#include \"../levels/level_table.h\"\n#include <text/line.h>\n#include \"levels/level_table.h\"\n#include <vector>\n#include \"study.h\"")
expect_case(narrowed_file_includes_its_folder FAIL src/levels/slot.cpp
            "#include \"levels/level_table.h\"" "src/levels/slot.cpp: src/text\n")
expect_case(narrowed_file_includes_what_its_row_lists PASS src/levels/slot.cpp
            "#include \"level_table.h\"\n#include \"text/line.h\"\n#include \"../module/study.h\""
            "src/levels/slot.cpp: src/text src/levels/level_table.h src/module/study.h\n")
# A row of a renamed file would narrow nothing: the check names it.
set(root ${WORK_DIR}/row_of_a_file_that_is_gone)
file(REMOVE_RECURSE ${root})
file(WRITE ${root}/layers.txt "src/levels: src/text\nsrc/text:\nsrc/levels/gone.h: src/text\n")
file(WRITE ${root}/src/levels/level_table.h "#pragma once\n")
judge(row_of_a_file_that_is_gone ${root} ${root}/layers.txt FAIL src/levels/gone.h)

# The rules of the repository's own table, each on a probe.
expect_own_table_case(text_includes_the_host FAIL src/text/owned_text.cpp
                      "#include \"host/host_string.h\"")
expect_own_table_case(table_includes_the_host_seam FAIL src/levels/level_table.h
                      "#include \"host/host_seam.h\"")
expect_own_table_case(table_includes_the_sink FAIL src/levels/level_table.cpp
                      "#include \"levels/level_sink.h\"")
expect_own_table_case(export_run_includes_the_dispatch FAIL src/module/export_run.h
                      "#include \"module/study.h\"")
# The module's system calls are src/platform/'s alone: neither the tools' nor the tests' platform.
expect_own_table_case(platform_includes_the_tools_platform FAIL src/platform/posix/file.cpp
                      "#include \"tools_platform/library.h\"")
expect_own_table_case(module_includes_the_fault_layer FAIL src/module/study.cpp
                      "#include \"tests/platform/faults/faults.h\"")
expect_own_table_case(narrowed_files_as_allowed PASS src/module/export_run.h
                      "#include \"host/host_seam.h\"\n#include \"module/input_table.h\"")

if(failures)
  message(FATAL_ERROR "the layering check judged wrongly:${failures}")
endif()
message(STATUS "the layering check fails on every forbidden form and passes the allowed ones")
