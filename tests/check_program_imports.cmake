# Fails unless the program imports system DLLs only, so that it runs from a
# folder that holds nothing else.
# Usage: cmake -DPROGRAM=<exe> -DOBJDUMP=<objdump> -P check_program_imports.cmake
include(${CMAKE_CURRENT_LIST_DIR}/required_imports.cmake)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${PROGRAM}")
endif()
eq_require_imports("${dump}" "kernel32|msvcrt|shell32|user32|advapi32")
message(STATUS "${PROGRAM} imports system DLLs only")
