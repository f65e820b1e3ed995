# Symbolic links in the data folder, made on the Linux side as an attacker
# would, and the viewer under Wine writing its page there: the page takes the
# place of a link at its name, a link at the temporary name is passed by, and
# nothing outside the folder is written, moved, deleted or created.
# Usage: cmake -DVIEWER=<ExportQuenlorView.exe> -DNOTES=<notes file>
#              -DEMULATOR=<wine command, | for ;> -DWORK=<folder> -P wine_viewer_links_check.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")
include(${CMAKE_CURRENT_LIST_DIR}/wine_links_case.cmake)

# case: the link's name in data/, and where it leads from there
set(cases
  "page.html=../outside/victim.txt"
  "page.html=../outside/made.html"
  "~eqv0.tmp=../outside/victim.txt"
  "~eqv0.tmp=../outside/made.txt")

set(failures "")
foreach(case IN LISTS cases)
  prepare_link_case("${case}")
  file(COPY_FILE ${NOTES} ${dir}/data/notes.csv)
  execute_process(COMMAND ${emulator} ${VIEWER} --quiet --out page.html notes.csv
                  WORKING_DIRECTORY ${dir}/data
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  check_link_case(${link} ${destination} page.html "<!DOCTYPE html>" "${rc}" "${out}" notes.csv)
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${cases}: page written, nothing outside touched")
