# Symbolic links in the data folder, made on the Linux side as an attacker
# would, and an export by the DLL under Wine through hostsim: nothing outside
# the folder is written, moved, deleted or created. Wine can delete such a
# link only through it, so a link at the temporary name is left where it is
# and the export takes the next name; the folder then holds the new notes
# file and that link.
# Usage: cmake -DHOSTSIM=<hostsim.exe> -DEMULATOR=<wine command, | for ;>
#              -DWORK=<folder> -P wine_links_check.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(victim_bytes "a file outside the data folder")

# case: the link's name in data/, and where it leads from there
set(cases
  "~eq0.tmp=../outside/victim.txt"
  "~eq0.tmp=../outside/made.txt"
  "out.csv=../outside/victim.txt")

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "=" ";" parts "${case}")
  list(GET parts 0 link)
  list(GET parts 1 destination)
  set(dir ${WORK}/${link}-${destination})
  string(REPLACE "../outside/" "" dir "${dir}")
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/data ${dir}/outside)
  file(WRITE ${dir}/outside/victim.txt "${victim_bytes}")
  file(WRITE ${dir}/scenario.json
       "{\"chart\": {\"number\": 1, \"symbol\": \"ESM5\"}, \"inputs\": {\"Export File Name (Data directory)\": \"out.csv\"}}")
  file(CREATE_LINK ${destination} ${dir}/data/${link} SYMBOLIC)

  execute_process(COMMAND ${emulator} ${HOSTSIM} --quiet --out ${dir}/data ${dir}/scenario.json
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(GLOB data RELATIVE ${dir}/data ${dir}/data/*)
  file(GLOB outside RELATIVE ${dir}/outside ${dir}/outside/*)
  set(victim "(gone)")
  if(EXISTS ${dir}/outside/victim.txt)
    file(READ ${dir}/outside/victim.txt victim)
  endif()
  set(written "")
  if(EXISTS ${dir}/data/out.csv AND NOT IS_SYMLINK ${dir}/data/out.csv)
    file(READ ${dir}/data/out.csv written)
    string(SUBSTRING "${written}" 0 9 written)
  endif()
  set(expected_data out.csv ${link})
  list(REMOVE_DUPLICATES expected_data)
  list(SORT expected_data)
  list(SORT data)
  if(NOT rc EQUAL 0 OR NOT data STREQUAL expected_data OR NOT outside STREQUAL "victim.txt"
     OR NOT victim STREQUAL victim_bytes OR NOT written STREQUAL "\"Symbol\",")
    list(APPEND failures "data/${link} -> ${destination}: exit ${rc}, data holds [${data}], "
                         "outside holds [${outside}], victim [${victim}], file starts [${written}]\n${out}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${cases}: exported, nothing outside touched")
