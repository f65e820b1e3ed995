# What both symbolic-link checks under Wine share: a data folder with a link
# made on the Linux side, as an attacker would, and a file outside it that
# the link may lead to; after the program ran in the folder, nothing outside
# may be written, moved, deleted or created.

set(victim_bytes "a file outside the data folder")

# The folder of a case "name=destination", fresh: data/ with the link `name`
# to `destination` (relative to data/), outside/ with the victim. Sets `link`,
# `destination` and `dir`.
function(prepare_link_case case)
  string(REPLACE "=" ";" parts "${case}")
  list(GET parts 0 link)
  list(GET parts 1 destination)
  set(link ${link} PARENT_SCOPE)
  set(destination ${destination} PARENT_SCOPE)
  set(dir ${WORK}/${link}-${destination})
  string(REPLACE "../outside/" "" dir "${dir}")
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/data ${dir}/outside)
  file(WRITE ${dir}/outside/victim.txt "${victim_bytes}")
  file(CREATE_LINK ${destination} ${dir}/data/${link} SYMBOLIC)
  set(dir ${dir} PARENT_SCOPE)
endfunction()

# After the run (exit `rc`, output `out`): data/ holds exactly `target`, the
# link and the names in ARGN, `target` is no link and begins with `start`,
# and outside/ holds the victim as it was. Appends what is wrong to `failures`.
function(check_link_case link destination target start rc out)
  file(GLOB data RELATIVE ${dir}/data ${dir}/data/*)
  file(GLOB outside RELATIVE ${dir}/outside ${dir}/outside/*)
  set(victim "(gone)")
  if(EXISTS ${dir}/outside/victim.txt)
    file(READ ${dir}/outside/victim.txt victim LIMIT 64)
  endif()
  set(written "")
  if(EXISTS ${dir}/data/${target} AND NOT IS_SYMLINK ${dir}/data/${target})
    file(READ ${dir}/data/${target} written)
    string(LENGTH "${start}" length)
    string(SUBSTRING "${written}" 0 ${length} written)
  endif()
  set(expected_data ${target} ${link} ${ARGN})
  list(REMOVE_DUPLICATES expected_data)
  list(SORT expected_data)
  list(SORT data)
  if(NOT rc EQUAL 0 OR NOT data STREQUAL expected_data OR NOT outside STREQUAL "victim.txt"
     OR NOT victim STREQUAL victim_bytes OR NOT written STREQUAL start)
    string(APPEND failures "data/${link} -> ${destination}: exit ${rc}, data holds [${data}], "
           "outside holds [${outside}], victim [${victim}], ${target} starts [${written}]\n${out}")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()
