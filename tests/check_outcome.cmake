# Shared by the cases of the source checks: runs the check script ${CHECK}
# with the settings in ARGN (-DNAME=value ...); it must end in `outcome`
# (PASS or FAIL) and, on a failure, its errors must hold `named`. A wrong
# judgement is added to `failures` in the caller's scope.
function(expect_check_outcome name outcome named)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    set(got PASS)
  else()
    set(got FAIL)
  endif()
  string(FIND "${err}" "${named}" found)
  if(NOT got STREQUAL outcome OR (outcome STREQUAL "FAIL" AND found EQUAL -1))
    set(failures "${failures}\n  ${name}: expected ${outcome}, got ${got}:\n${out}${err}" PARENT_SCOPE)
  endif()
endfunction()
