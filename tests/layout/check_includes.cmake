# Fails when the code's folders reach where they must not:
# - a question type includes the exam window's own header (the types see the
#   window only through the interface in QuestionTypeHandler.h);
# - the console includes a header of the trainer (what both programs share
#   lives in platform/).
# Run as: cmake -DSOURCE_DIR=<root> -P check_includes.cmake

cmake_minimum_required(VERSION 3.20)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(faults "")

function(quoted_includes file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${line}")
    get_filename_component(base "${name}" NAME)
    list(APPEND names "${base}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE type_files "${SOURCE_DIR}/trainer/questiontypes/*.h" "${SOURCE_DIR}/trainer/questiontypes/*.cpp")
foreach(f IN LISTS type_files)
  quoted_includes("${f}" names)
  if("frmExam.h" IN_LIST names)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
    list(APPEND faults "${rel} includes frmExam.h")
  endif()
endforeach()

file(GLOB_RECURSE trainer_headers "${SOURCE_DIR}/trainer/*.h")
file(GLOB_RECURSE shared_headers "${SOURCE_DIR}/console/*.h" "${SOURCE_DIR}/platform/*.h")
set(trainer_only "")
set(shared_names "")
foreach(h IN LISTS shared_headers)
  get_filename_component(base "${h}" NAME)
  list(APPEND shared_names "${base}")
endforeach()
foreach(h IN LISTS trainer_headers)
  get_filename_component(base "${h}" NAME)
  if(NOT base IN_LIST shared_names)
    list(APPEND trainer_only "${base}")
  endif()
endforeach()

file(GLOB_RECURSE console_files "${SOURCE_DIR}/console/*.h" "${SOURCE_DIR}/console/*.cpp")
foreach(f IN LISTS console_files)
  file(STRINGS "${f}" trainer_paths REGEX "#[ \t]*include[ \t]*[\"<][^\">]*trainer/")
  quoted_includes("${f}" names)
  foreach(name IN LISTS names)
    if(name IN_LIST trainer_only)
      list(APPEND trainer_paths "${name}")
    endif()
  endforeach()
  if(trainer_paths)
    file(RELATIVE_PATH rel "${SOURCE_DIR}" "${f}")
    list(APPEND faults "${rel} includes the trainer's ${trainer_paths}")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Include rules broken:\n  ${text}")
endif()
message(STATUS "Include rules kept")
