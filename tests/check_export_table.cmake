# Fails unless the DLL exports exactly scdll_DLLName, scdll_DLLVersion and
# scsf_ExportQuenlor, undecorated, and imports nothing but system DLLs, and none
# of the calls with which a thread runtime would hook into the host's threads.
include(${CMAKE_CURRENT_LIST_DIR}/required_imports.cmake)
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()

string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)+" table "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table}")
set(names "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "\\[ *[0-9]+\\] " "" name "${entry}")
  list(APPEND names "${name}")
endforeach()
set(expected scdll_DLLName scdll_DLLVersion scsf_ExportQuenlor)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "exports are '${names}', expected '${expected}'")
endif()

eq_require_imports("${dump}" "kernel32|msvcrt")
foreach(call AddVectoredExceptionHandler SuspendThread)
  if(dump MATCHES "[ \t]${call}\n")
    message(FATAL_ERROR "the DLL imports ${call}: it carries a thread runtime")
  endif()
endforeach()
message(STATUS "exports: ${names}")
