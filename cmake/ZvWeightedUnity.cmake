# Batches a target's sources into compiled units by weight instead of by count.
#
#   zv_weighted_unity(<target> BUDGET <n> [INCLUDES <regex> <weight> ...])
#
# A unit of the runtime costs a large fixed part (the stream, editor, Qt and test headers its
# files pull in, and their templates) plus what each file instantiates on its own; the latter
# grows with what the file includes: a file that starts a module or opens a window costs three
# times one that tests a queue, alone or in a batch. Counting files puts three heavy ones
# together in a unit over a minute while its neighbours take half that. Here a file weighs its
# source property ZV_UNITY_WEIGHT when set; else 1 unless one of its quoted #include lines
# matches a regex, which gives the weight (the first regex that matches wins). Files are packed
# heaviest first into the first unit with room under the budget, so each unit pays the fixed
# part for as much work as it can hold.
#
# The weights are read when CMake configures; a file whose includes change is weighed again at
# the next configure. Files of one unit share their file-local names, and a new file can move
# others between units, so such names must stay distinct across the whole target. A file set
# SKIP_UNITY_BUILD_INCLUSION stays a unit of its own.
function(zv_weighted_unity target)
  cmake_parse_arguments(ARG "" "BUDGET" "INCLUDES" ${ARGN})
  if(NOT ARG_BUDGET)
    message(FATAL_ERROR "zv_weighted_unity(${target}): BUDGET missing")
  endif()
  list(LENGTH ARG_INCLUDES pairs)
  math(EXPR odd "${pairs} % 2")
  if(odd)
    message(FATAL_ERROR "zv_weighted_unity(${target}): INCLUDES takes pairs of a regex and a weight")
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)

  # Weigh every file; keep them by weight, heaviest first, each weight in the target's order.
  set(weights "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${target_dir}")
    get_source_file_property(skip "${path}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    file(STRINGS "${path}" includes REGEX "^#include \"")
    set(weight 1)
    set(i 0)
    # A file that weighs more than its includes tell carries its own weight.
    get_source_file_property(own "${path}" TARGET_DIRECTORY ${target} ZV_UNITY_WEIGHT)
    if(own)
      set(weight ${own})
      set(i ${pairs})
    endif()
    while(i LESS pairs)
      list(GET ARG_INCLUDES ${i} regex)
      math(EXPR j "${i} + 1")
      list(GET ARG_INCLUDES ${j} w)
      set(found FALSE)
      foreach(line IN LISTS includes)
        if(line MATCHES "${regex}")
          set(found TRUE)
          break()
        endif()
      endforeach()
      if(found)
        set(weight ${w})
        break()
      endif()
      math(EXPR i "${i} + 2")
    endwhile()
    list(APPEND files_${weight} "${path}")
    list(APPEND weights ${weight})
  endforeach()
  list(REMOVE_DUPLICATES weights)
  list(SORT weights COMPARE NATURAL ORDER DESCENDING)

  # First fit: each file goes to the first unit it fits in, a new unit when none has room.
  set(loads "")
  foreach(weight IN LISTS weights)
    foreach(path IN LISTS files_${weight})
      set(group -1)
      set(g 0)
      foreach(load IN LISTS loads)
        math(EXPR next "${load} + ${weight}")
        if(NOT next GREATER ARG_BUDGET)
          set(group ${g})
          list(REMOVE_AT loads ${g})
          if(g LESS_EQUAL 0 AND loads STREQUAL "")
            set(loads ${next})
          else()
            list(INSERT loads ${g} ${next})
          endif()
          break()
        endif()
        math(EXPR g "${g} + 1")
      endforeach()
      if(group EQUAL -1)
        list(LENGTH loads group)
        list(APPEND loads ${weight})
      endif()
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${group}")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
