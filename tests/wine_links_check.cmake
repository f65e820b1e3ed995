# Symbolic links in the data folder, made on the Linux side as an attacker
# would, and an export by the DLL under Wine through hostsim: nothing outside
# the folder is written, moved, deleted or created. Wine can delete such a
# link only through it, so a link at the temporary name is left where it is
# and the export takes the next name; the folder then holds the new notes
# file and that link.
# Usage: cmake -DHOSTSIM=<hostsim.exe> -DEMULATOR=<wine command, | for ;>
#              -DWORK=<folder> -P wine_links_check.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")
include(${CMAKE_CURRENT_LIST_DIR}/wine_links_case.cmake)

# case: the link's name in data/, and where it leads from there
set(cases
  "~eq0.tmp=../outside/victim.txt"
  "~eq0.tmp=../outside/made.txt"
  "out.csv=../outside/victim.txt")

set(failures "")
foreach(case IN LISTS cases)
  prepare_link_case("${case}")
  file(WRITE ${dir}/scenario.json
       "{\"chart\": {\"number\": 1, \"symbol\": \"ESM5\"}, \"inputs\": {\"Export File Name (Data directory)\": \"out.csv\"}}")
  execute_process(COMMAND ${emulator} ${HOSTSIM} --quiet --out ${dir}/data ${dir}/scenario.json
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  check_link_case(${link} ${destination} out.csv "\"Symbol\"," "${rc}" "${out}")
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${cases}: exported, nothing outside touched")
