# Writes the batches of every target built several files to a unit (UNITY_BUILD, by count or by
# group) ourselves, naming each file by its path inside the source tree.
#
#   zv_relative_unity_batches()   at the end of the top CMakeLists.txt, after every target
#
# CMake's own batch files include their sources by absolute path, so the compiler cache keys a
# batch by the folder of the clone: a second clone of the same commit in another folder compiled
# every batch anew. Here a batch reads `#include "Omberly/DX7/DX7Voice.cpp"`, found through the
# source root on the include path, and its bytes are the same in every clone; the cache's base
# folder makes the rest of the command line relative. The batches are the ones CMake would make:
# UNITY_BUILD_BATCH_SIZE files in the target's order, or the UNITY_GROUP values of group mode;
# SKIP_UNITY_BUILD_INCLUSION files stay units of their own, and generated sources are named by
# their path inside the build folder, which is on the include path too. A batch file is
# written only when its list changes, so a configure rebuilds nothing that did not move.

function(zv_relative_unity_target target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(target_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  get_target_property(mode ${target} UNITY_BUILD_MODE)
  get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
  if(NOT size)
    set(size 8)
  endif()

  set(groups "")
  set(count 0)
  set(batch 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${target_dir}")
    get_source_file_property(skip "${path}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(generated "${path}" TARGET_DIRECTORY ${target} GENERATED)
    if(generated)
      file(RELATIVE_PATH relative "${PROJECT_BINARY_DIR}" "${path}")
    else()
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
    endif()
    if(skip OR relative MATCHES "^\\.\\./")
      continue()
    endif()
    if(mode STREQUAL "GROUP")
      get_source_file_property(group "${path}" TARGET_DIRECTORY ${target} UNITY_GROUP)
      if(NOT group AND NOT group STREQUAL "0")
        continue()
      endif()
    else()
      set(group ${batch})
      math(EXPR count "${count} + 1")
      if(count EQUAL size)
        set(count 0)
        math(EXPR batch "${batch} + 1")
      endif()
    endif()
    list(APPEND groups ${group})
    list(APPEND members_${group} "${relative}")
    set_source_files_properties("${path}" TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  list(REMOVE_DUPLICATES groups)

  set(units "")
  foreach(group IN LISTS groups)
    set(content "/* The sources of ${target}, batch ${group}: written by cmake/ZvRelativeUnity.cmake. */\n")
    foreach(relative IN LISTS members_${group})
      string(APPEND content "\n#include \"${relative}\"\n")
    endforeach()
    set(unit "${binary_dir}/zv-unity/${target}/unity_${group}.cxx")
    file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}" @ONLY)
    list(APPEND units "${unit}")
  endforeach()
  target_sources(${target} PRIVATE ${units})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
endfunction()

function(zv_relative_unity_directory dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(unity ${target} UNITY_BUILD)
    if(unity)
      zv_relative_unity_target(${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    zv_relative_unity_directory("${subdir}")
  endforeach()
endfunction()

function(zv_relative_unity_batches)
  zv_relative_unity_directory("${PROJECT_SOURCE_DIR}")
endfunction()
