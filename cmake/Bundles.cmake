# The packaged application folder beside the launcher, and the packing of bundles into it at build time.
#
#   <build>/src/main/tarnmoor                      the launcher
#   <build>/src/main/tarnmoor_Data/                the application data folder (Application::DataPath)
#     Resources/                                   built-in resources (content/config -> config/,
#                                                  content/scenes -> scenes/)
#     StreamingAssets/windows/                     packaged bundles of the desktop player
#       windows.jpg                                manifest bundle of the main tree
#       codeconfig/codeconfig.jpg                  manifest bundle of the UI tree (under "codeconfig/")
#       <tree path of each bundle>                 e.g. shader/shaderslist.jpg, codeconfig/ui/...
#
# tm_add_bundle(OUTPUT <path under StreamingAssets/windows/> ENTRIES <kind>:<name>=<file>... [DEPENDS <bundle>...])
#   packs the files (relative to the calling folder unless absolute; kinds text, bytes, template, scene)
#   into one bundle. A path starting with "codeconfig/" belongs to the UI tree, any other to the main
#   tree; DEPENDS names other bundles of the same tree by their path in that tree. Each tree's manifest
#   lists its bundles in the order they were added, with their MD5 and dependencies.
set(TM_APP_DATA_DIR ${PROJECT_BINARY_DIR}/src/main/tarnmoor_Data)
set(TM_RESOURCES_DIR ${TM_APP_DATA_DIR}/Resources)
set(TM_STREAMING_DIR ${TM_APP_DATA_DIR}/StreamingAssets/windows)

function(tm_add_bundle)
  cmake_parse_arguments(ARG "" "OUTPUT" "ENTRIES;DEPENDS" ${ARGN})
  if(NOT ARG_OUTPUT)
    message(FATAL_ERROR "tm_add_bundle needs OUTPUT")
  endif()
  if(ARG_OUTPUT MATCHES "^codeconfig/(.+)$")
    set(tree codeconfig)
    set(tree_name ${CMAKE_MATCH_1})
  else()
    set(tree main)
    set(tree_name ${ARG_OUTPUT})
  endif()
  set(arguments)
  set(inputs)
  foreach(entry IN LISTS ARG_ENTRIES)
    if(NOT entry MATCHES "^([a-z]+):([^=]+)=(.+)$")
      message(FATAL_ERROR "tm_add_bundle(${ARG_OUTPUT}): entry '${entry}' is not KIND:NAME=FILE")
    endif()
    set(file ${CMAKE_MATCH_3})
    if(NOT IS_ABSOLUTE ${file})
      set(file ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
    list(APPEND arguments "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}=${file}")
    list(APPEND inputs ${file})
  endforeach()
  set(output ${TM_STREAMING_DIR}/${ARG_OUTPUT})
  add_custom_command(OUTPUT ${output}
    COMMAND bundle-pack --name ${ARG_OUTPUT} --output ${output} ${arguments}
    DEPENDS bundle-pack ${inputs}
    COMMENT "Packing bundle ${ARG_OUTPUT}"
    VERBATIM)
  # A target in the calling folder carries the rule; the manifests depend on the target and its file.
  string(MAKE_C_IDENTIFIER "tm_bundle_${ARG_OUTPUT}" target)
  add_custom_target(${target} DEPENDS ${output})
  list(JOIN ARG_DEPENDS "," dependencies)
  set_property(GLOBAL APPEND PROPERTY TM_BUNDLES_${tree} "${tree_name}:${dependencies}")
  set_property(GLOBAL APPEND PROPERTY TM_BUNDLE_OUTPUTS_${tree} ${output})
  set_property(GLOBAL APPEND PROPERTY TM_BUNDLE_TARGETS_${tree} ${target})
endfunction()

# Runs once every folder has added its bundles: the two manifests and the target that builds them all.
function(tm_finish_bundles)
  set(all_outputs)
  foreach(tree main codeconfig)
    get_property(bundles GLOBAL PROPERTY TM_BUNDLES_${tree})
    get_property(outputs GLOBAL PROPERTY TM_BUNDLE_OUTPUTS_${tree})
    get_property(targets GLOBAL PROPERTY TM_BUNDLE_TARGETS_${tree})
    if(tree STREQUAL main)
      set(root ${TM_STREAMING_DIR})
      set(manifest windows.jpg)
    else()
      set(root ${TM_STREAMING_DIR}/codeconfig)
      set(manifest codeconfig/codeconfig.jpg)
    endif()
    set(output ${TM_STREAMING_DIR}/${manifest})
    add_custom_command(OUTPUT ${output}
      COMMAND bundle-pack --manifest --name ${manifest} --output ${output} --root ${root} ${bundles}
      DEPENDS bundle-pack ${outputs} ${targets}
      COMMENT "Writing bundle manifest ${manifest}"
      VERBATIM)
    list(APPEND all_outputs ${output})
  endforeach()
  add_custom_target(tm_bundles ALL DEPENDS ${all_outputs})
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tm_finish_bundles)
