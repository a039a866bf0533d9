# Installs MODULE as an updated module in a fresh persistent folder DATA_DIR (its three pieces packed by
# BUNDLE_PACK and listed in the local file list), damaging the "dialgo" piece when DAMAGE is set, then runs
# the launcher LAUNCHER on it and checks that every fragment of EXPECT appears in its output and that it
# ended normally.
file(REMOVE_RECURSE ${DATA_DIR})
set(pieces_dir ${DATA_DIR}/windows/codeconfig/ui/animations)
file(MAKE_DIRECTORY ${pieces_dir} ${DATA_DIR}/sources)
file(READ ${MODULE} module_text)
file(WRITE ${DATA_DIR}/sources/item_icon12.lua "${module_text}")
file(WRITE ${DATA_DIR}/sources/dialgo.lua "-- dialgo\n")
file(WRITE ${DATA_DIR}/sources/charskin.lua "-- charskin\n")
set(file_list "")
foreach(piece item_icon12 dialgo charskin)
  execute_process(COMMAND ${BUNDLE_PACK} --name ${piece} --output ${pieces_dir}/${piece}.jpg
                          text:${piece}=${DATA_DIR}/sources/${piece}.lua
                  RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    message(FATAL_ERROR "bundle-pack failed for ${piece}")
  endif()
  file(MD5 ${pieces_dir}/${piece}.jpg md5)
  file(SIZE ${pieces_dir}/${piece}.jpg size)
  string(APPEND file_list "codeconfig/ui/animations/${piece}.jpg,${md5},${size}\n")
endforeach()
file(WRITE ${DATA_DIR}/windows/local_filelist.json "${file_list}")
if(DAMAGE)
  file(APPEND ${pieces_dir}/dialgo.jpg "damaged")
endif()
execute_process(COMMAND ${LAUNCHER} --headless --frames 200 --data-dir ${DATA_DIR}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
set(all "${output}${errors}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the launcher ended with ${result}:\n${all}")
endif()
foreach(fragment IN LISTS EXPECT)
  string(FIND "${all}" "${fragment}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "missing from the launcher's output: ${fragment}\n${all}")
  endif()
endforeach()
