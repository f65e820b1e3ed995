# The fault-twin check on small trees of its own: a declaration with neither
# twin nor mark fails it and is named; a twin, either mark on the line or
# above, and what is no function pass.
# Usage: cmake -DCHECK=<check_fault_twins.cmake> -DWORK_DIR=<folder> -P check_fault_twins_cases.cmake
cmake_minimum_required(VERSION 3.20)

set(failures "")
include(${CMAKE_CURRENT_LIST_DIR}/check_outcome.cmake)

# A platform header holding `text`, beside a twin list of createFile alone;
# the check must end in `outcome` (PASS or FAIL) and, on a failure, name `named`.
function(expect_case name outcome named text)
  set(root ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/tests/platform/faults/twins.txt "# twins\ncreateFile\n")
  file(WRITE ${root}/src/platform/file.h "#pragma once\nnamespace platform {\n${text}\n}\n")
  expect_check_outcome(${name} ${outcome} "${named} (src/platform/file.h)" -DSOURCE_DIR=${root})
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

expect_case(declaration_without_twin FAIL longPathName
            "bool longPathName(const char* name, char* longName) noexcept;")
expect_case(inline_definition_without_mark FAIL openOver
            "inline int openOver(const char* name) noexcept {\n  return createFile(name);\n}")
expect_case(second_of_two_unmarked FAIL isLeadByte
            "bool decimalPointIsDot() noexcept;  // no fault twin: cannot fail\nbool isLeadByte(char c) noexcept;")
expect_case(twin_listed PASS "" "int createFile(const char* name) noexcept;")
expect_case(cannot_fail_on_the_line PASS "" "bool decimalPointIsDot() noexcept;  // no fault twin: cannot fail")
expect_case(built_on_calls_above PASS ""
            "// no fault twin: built on twinned calls\ninline int openOver(const char* name) noexcept {\n  return createFile(name);\n}")
expect_case(no_function PASS "" "using FileHandle = int;\nstruct NewFile {\n  int handle;\n};\nconstexpr int kRoom = 260;")

if(failures)
  message(FATAL_ERROR "The fault-twin check is wrong:${failures}")
endif()
