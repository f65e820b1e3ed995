# Symbolic links in the data folder, made on the Linux side as an attacker
# would, and the viewer under Wine writing its page there: the page takes the
# place of a link at its name, a link at the temporary name is passed by, and
# nothing outside the folder is written, moved, deleted or created.
# Usage: cmake -DVIEWER=<ExportQuenlorView.exe> -DNOTES=<notes file>
#              -DEMULATOR=<wine command, | for ;> -DWORK=<folder> -P wine_viewer_links_check.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(victim_bytes "a file outside the data folder")

# case: the link's name in data/, and where it leads from there
set(cases
  "page.html=../outside/victim.txt"
  "page.html=../outside/made.html"
  "page.html~0.tmp=../outside/victim.txt"
  "page.html~0.tmp=../outside/made.txt")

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
  file(COPY_FILE ${NOTES} ${dir}/data/notes.csv)
  file(CREATE_LINK ${destination} ${dir}/data/${link} SYMBOLIC)

  execute_process(COMMAND ${emulator} ${VIEWER} --quiet --out page.html notes.csv
                  WORKING_DIRECTORY ${dir}/data
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  file(GLOB data RELATIVE ${dir}/data ${dir}/data/*)
  file(GLOB outside RELATIVE ${dir}/outside ${dir}/outside/*)
  set(victim "(gone)")
  if(EXISTS ${dir}/outside/victim.txt)
    file(READ ${dir}/outside/victim.txt victim LIMIT 64)
  endif()
  set(written "")
  if(EXISTS ${dir}/data/page.html AND NOT IS_SYMLINK ${dir}/data/page.html)
    file(READ ${dir}/data/page.html written)
    string(SUBSTRING "${written}" 0 15 written)
  endif()
  set(expected_data notes.csv page.html ${link})
  list(REMOVE_DUPLICATES expected_data)
  list(SORT expected_data)
  list(SORT data)
  if(NOT rc EQUAL 0 OR NOT data STREQUAL expected_data OR NOT outside STREQUAL "victim.txt"
     OR NOT victim STREQUAL victim_bytes OR NOT written STREQUAL "<!DOCTYPE html>")
    list(APPEND failures "data/${link} -> ${destination}: exit ${rc}, data holds [${data}], "
                         "outside holds [${outside}], victim [${victim}], page starts [${written}]\n${out}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "${cases}: page written, nothing outside touched")
