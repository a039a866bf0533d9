# Installs an updated module in a fresh persistent folder DATA_DIR: the files of MODULE, joined in their
# order, as the first of its three pieces (the other two hold a comment each), each piece packed by
# BUNDLE_PACK and listed in the local file list. DAMAGE set damages the "dialgo" piece after it was listed.
# Run as a script, or included by one that sets the same variables.
file(REMOVE_RECURSE ${DATA_DIR})
set(pieces_dir ${DATA_DIR}/windows/codeconfig/ui/animations)
file(MAKE_DIRECTORY ${pieces_dir} ${DATA_DIR}/sources)
set(module_text "")
foreach(source IN LISTS MODULE)
  file(READ ${source} part)
  string(APPEND module_text "${part}")
endforeach()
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
