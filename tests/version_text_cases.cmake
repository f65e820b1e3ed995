# The version text a build says (cmake/version_text.cmake), on small trees: a
# release, a development build of a git checkout before and after a commit,
# sources that are no checkout of their own, and an unchanged text that leaves
# the header as it was.
# cmake -DSCRIPT=version_text.cmake -DWORK_DIR=... -P version_text_cases.cmake

find_program(GIT git REQUIRED)
file(REMOVE_RECURSE ${WORK_DIR})
set(repo ${WORK_DIR}/checkout)
set(header ${WORK_DIR}/version_text.h)
file(MAKE_DIRECTORY ${repo}/inner)

function(git)
  execute_process(COMMAND ${GIT} -C ${repo} -c user.name=test -c user.email=test@example.org ${ARGN}
                  OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(git_out "${out}" PARENT_SCOPE)
endfunction()

function(commit_something)
  file(APPEND ${repo}/file.txt "a line\n")
  git(add file.txt)
  git(commit -q -m change)
  git(rev-parse HEAD)
  string(SUBSTRING ${git_out} 0 7 short)
  set(head ${short} PARENT_SCOPE)
endfunction()

function(expect_text case source release expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DVERSION=1.4.2 -DRELEASE=${release} -DSOURCE_DIR=${source}
                          -DOUTPUT=${header} -P ${SCRIPT}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(STRINGS ${header} line REGEX "^#define EQ_PROJECT_VERSION ")
  if(NOT line STREQUAL "#define EQ_PROJECT_VERSION \"${expected}\"")
    message(SEND_ERROR "${case}: \"${line}\", expected the text \"${expected}\"")
  endif()
endfunction()

git(init -q)
commit_something()
expect_text("release" ${repo} ON 1.4.2)
expect_text("development build" ${repo} OFF 1.4.3-dev+${head})
set(before ${head})
commit_something()
expect_text("after a commit" ${repo} OFF 1.4.3-dev+${head})
if(head STREQUAL before)
  message(SEND_ERROR "after a commit: the test's two commits are the same")
endif()
expect_text("a folder inside a checkout" ${repo}/inner OFF 1.4.3-dev)
file(MAKE_DIRECTORY ${WORK_DIR}/copy)
expect_text("no checkout" ${WORK_DIR}/copy OFF 1.4.3-dev)

file(TOUCH_NOCREATE ${header})
file(TIMESTAMP ${header} written "%s")
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
expect_text("the same text again" ${WORK_DIR}/copy OFF 1.4.3-dev)
file(TIMESTAMP ${header} again "%s")
if(NOT again STREQUAL written)
  message(SEND_ERROR "the same text again: the header was written again, so the programs are rebuilt")
endif()
