# What lies at the page's name and the viewer's temporary names in the data
# folder, links made on the Linux side as an attacker would, and the viewer
# under Wine writing its page there: the page takes the place of a link at
# its name, a link at the temporary name is passed by, the notes file is
# never removed whatever its name, and nothing outside the folder is
# written, moved, deleted or created.
# Usage: cmake -DVIEWER=<ExportQuenlorView.exe> -DNOTES=<notes file>
#              -DEMULATOR=<wine command, | for ;> -DWORK=<folder> -P wine_viewer_links_check.cmake
cmake_policy(SET CMP0007 NEW)
string(REPLACE "|" ";" emulator "${EMULATOR}")
include(${CMAKE_CURRENT_LIST_DIR}/wine_links_case.cmake)

# label | the notes file's name | what lies at a name in data/ (name=destination)
#       | the names data/ holds after | the victims outside
set(cases
  "link at the page|notes.csv|page.html=../outside/victim.txt|notes.csv,page.html|victim.txt"
  "dangling link at the page|notes.csv|page.html=../outside/made.html|notes.csv,page.html|"
  "link at the temporary name|notes.csv|~eqv0.tmp=../outside/victim.txt|notes.csv,page.html,~eqv0.tmp|victim.txt"
  "dangling link at the temporary name|notes.csv|~eqv0.tmp=../outside/made.txt|notes.csv,page.html,~eqv0.tmp|"
  "link to a file outside of its own name|notes.csv|~eqv0.tmp=../outside/~eqv0.tmp|notes.csv,page.html,~eqv0.tmp|~eqv0.tmp"
  "notes named like the temporary file|~eqv0.tmp||page.html,~eqv0.tmp|")

set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  math(EXPR index "${index} + 1")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 label)
  list(GET fields 1 notes)
  list(GET fields 2 placed)
  list(GET fields 3 expected)
  list(GET fields 4 victims)
  string(REPLACE "," ";" expected "${expected}")
  string(REPLACE "," ";" victims "${victims}")
  list(SORT expected)
  prepare_case(${index} ${victims})
  if(placed)
    string(REPLACE "=" ";" placed "${placed}")
    list(GET placed 0 name)
    list(GET placed 1 destination)
    place_at_name(${name} ${destination})
  endif()
  file(COPY_FILE ${NOTES} ${dir}/data/${notes})
  execute_process(COMMAND ${emulator} ${VIEWER} --quiet --out page.html ${notes}
                  WORKING_DIRECTORY ${dir}/data
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  check_case("${label}" 0 "${expected}" page.html "<!DOCTYPE html>" "${rc}" "${out}" ${victims})
  file(READ ${NOTES} original)
  set(kept "(gone)")
  if(EXISTS ${dir}/data/${notes})
    file(READ ${dir}/data/${notes} kept)
  endif()
  if(NOT kept STREQUAL original)
    string(APPEND failures "${label}: the notes file ${notes} changed\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH cases count)
message(STATUS "${count} cases: page written, notes file kept, nothing outside touched")
