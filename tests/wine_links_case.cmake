# What both symbolic-link checks under Wine share: a data folder with what an
# attacker or a killed run left at a name, links made on the Linux side, and
# files outside it that the links lead to; after the program ran in the
# folder, nothing outside may be written, moved, deleted or created.

set(victim_bytes "a file outside the data folder")

# The folder of case number `index`, fresh: data/, and outside/ with the
# victims (each a file outside, ARGN, names relative to outside/). Sets `dir`.
function(prepare_case index)
  set(dir ${WORK}/case-${index})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/data ${dir}/outside)
  foreach(victim IN LISTS ARGN)
    get_filename_component(folder ${dir}/outside/${victim} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(WRITE ${dir}/outside/${victim} "${victim_bytes}")
  endforeach()
  set(dir ${dir} PARENT_SCOPE)
endfunction()

# What lies at `name` in data/: "plain" (a leftover file), or a symbolic link
# to `destination`, relative to data/ or, after "abs:", under the case folder.
function(place_at_name name destination)
  if(destination STREQUAL "plain")
    file(WRITE ${dir}/data/${name} "left by a killed run")
    return()
  endif()
  string(REGEX REPLACE "^abs:" "${dir}/" destination "${destination}")
  file(CREATE_LINK ${destination} ${dir}/data/${name} SYMBOLIC)
endfunction()

# The names under a folder, sorted, with those of its subfolders.
function(names_under folder result)
  file(GLOB_RECURSE names RELATIVE ${folder} LIST_DIRECTORIES false ${folder}/*)
  list(SORT names)
  set(${result} "${names}" PARENT_SCOPE)
endfunction()

# After the run (exit `rc`, output `out`): data/ holds exactly `expected`
# (sorted), `target`, when it is there, is no link and begins with `start`,
# and outside/ holds the victims (ARGN) with their bytes. Appends what is
# wrong, with `label`, to `failures`.
function(check_case label expected_rc expected target start rc out)
  file(GLOB data RELATIVE ${dir}/data ${dir}/data/*)
  list(SORT data)
  names_under(${dir}/outside outside)
  set(victims "${ARGN}")
  list(SORT victims)
  set(wrong "")
  foreach(victim IN LISTS victims)
    set(bytes "(gone)")
    if(EXISTS ${dir}/outside/${victim})
      file(READ ${dir}/outside/${victim} bytes LIMIT 64)
    endif()
    if(NOT bytes STREQUAL victim_bytes)
      string(APPEND wrong "outside/${victim} holds [${bytes}]; ")
    endif()
  endforeach()
  if(EXISTS ${dir}/data/${target})
    if(IS_SYMLINK ${dir}/data/${target})
      string(APPEND wrong "${target} is a link; ")
    else()
      file(READ ${dir}/data/${target} written)
      string(LENGTH "${start}" length)
      string(SUBSTRING "${written}" 0 ${length} written)
      if(NOT written STREQUAL start)
        string(APPEND wrong "${target} starts [${written}]; ")
      endif()
    endif()
  endif()
  if(NOT rc EQUAL expected_rc OR NOT data STREQUAL expected OR NOT outside STREQUAL victims OR wrong)
    string(APPEND failures "${label}: exit ${rc} (expected ${expected_rc}), data holds [${data}] "
           "(expected [${expected}]), outside holds [${outside}] (expected [${victims}]); ${wrong}\n${out}\n")
    set(failures "${failures}" PARENT_SCOPE)
  endif()
endfunction()
