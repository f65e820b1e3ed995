# What lies at the study's temporary names in the data folder, made on the
# Linux side as an attacker would, and an export by the DLL under Wine
# through hostsim: a leftover of the study's own is removed, and nothing
# outside the folder is written, moved, deleted or created. Wine opens such
# a link as the file it leads to, whose final path then lies elsewhere or
# under another name: the link is left and the next name taken.
# Usage: cmake -DHOSTSIM=<hostsim.exe> -DEMULATOR=<wine command, | for ;>
#              -DWORK=<folder> -P wine_links_check.cmake
cmake_policy(SET CMP0007 NEW)
string(REPLACE "|" ";" emulator "${EMULATOR}")
include(${CMAKE_CURRENT_LIST_DIR}/wine_links_case.cmake)

# label | what lies at which names in data/ (name=destination, "," between)
#       | the names data/ holds after | the victims outside | exit status
#       | what the output must say, if anything
set(cases
  "link to a file outside of its own name|~eq0.tmp=../outside/~eq0.tmp|out.csv,~eq0.tmp|~eq0.tmp|0|"
  "absolute link|~eq0.tmp=abs:outside/~eq0.tmp|out.csv,~eq0.tmp|~eq0.tmp|0|"
  "link to another letter case|~eq0.tmp=../outside/~EQ0.TMP|out.csv,~eq0.tmp|~EQ0.TMP|0|"
  "link into a folder below|~eq0.tmp=../outside/deep/~eq0.tmp|out.csv,~eq0.tmp|deep/~eq0.tmp|0|"
  "link to another file outside|~eq0.tmp=../outside/victim.txt|out.csv,~eq0.tmp|victim.txt|0|"
  "dangling link|~eq0.tmp=../outside/made.txt|out.csv,~eq0.tmp||0|"
  "link to the target|out.csv=plain,~eq0.tmp=out.csv|out.csv,~eq0.tmp||0|"
  "a file of another letter case|~EQ0.TMP=plain|out.csv,~EQ0.TMP||0|"
  "link beside a file in another letter case|~EQ0.TMP=plain,~eq0.tmp=~EQ0.TMP|out.csv,~EQ0.TMP,~eq0.tmp||0|"
  "target a link|out.csv=../outside/victim.txt|out.csv|victim.txt|0|"
  "plain leftover|~eq0.tmp=plain|out.csv||0|")
set(links "")
set(victims "")
foreach(digit RANGE 9)
  list(APPEND links "~eq${digit}.tmp=../outside/~eq${digit}.tmp")
  list(APPEND victims "~eq${digit}.tmp")
endforeach()
string(REPLACE ";" "," links "${links}")
string(REPLACE ";" "," victims "${victims}")
list(APPEND cases "every temporary name a link outside|${links}|${victims}|${victims}|1|Temporary names ~eq0.tmp to ~eq9.tmp in the file's folder are all taken")

set(scenario "{\"chart\": {\"number\": 1, \"symbol\": \"ESM5\"}, \"inputs\": {\"Export File Name (Data directory)\": \"out.csv\"}}")
set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  math(EXPR index "${index} + 1")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 label)
  list(GET fields 1 placed)
  list(GET fields 2 expected)
  list(GET fields 3 victims)
  list(GET fields 4 expected_rc)
  list(GET fields 5 says)
  foreach(list_field placed expected victims)
    string(REPLACE "," ";" ${list_field} "${${list_field}}")
  endforeach()
  list(SORT expected)
  prepare_case(${index} ${victims})
  foreach(entry IN LISTS placed)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 destination)
    place_at_name(${name} ${destination})
  endforeach()
  file(WRITE ${dir}/scenario.json "${scenario}")
  execute_process(COMMAND ${emulator} ${HOSTSIM} --quiet --out ${dir}/data ${dir}/scenario.json
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  check_case("${label}" ${expected_rc} "${expected}" out.csv "\"Symbol\"," "${rc}" "${out}" ${victims})
  if(says AND NOT out MATCHES "${says}")
    string(APPEND failures "${label}: the output does not say \"${says}\"\n${out}\n")
  endif()
endforeach()

# A plain leftover in a data folder reached through a link (Wine's user
# folders often are): the folder is judged by where it really lies.
math(EXPR index "${index} + 1")
prepare_case(${index})
file(WRITE ${dir}/data/~eq0.tmp "left by a killed run")
file(CREATE_LINK data ${dir}/linked-data SYMBOLIC)
file(WRITE ${dir}/scenario.json "${scenario}")
execute_process(COMMAND ${emulator} ${HOSTSIM} --quiet --out ${dir}/linked-data ${dir}/scenario.json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
check_case("plain leftover in a linked data folder" 0 "out.csv" out.csv "\"Symbol\"," "${rc}" "${out}")

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH cases count)
message(STATUS "${count} cases and a linked data folder: nothing outside touched")
