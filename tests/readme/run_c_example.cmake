# Runs the C example in a folder of its own: it must exit 0 and leave its
# four files.
# Run as: cmake -DEXAMPLE=<program> -DFOLDER=<folder> -P run_c_example.cmake
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
execute_process(COMMAND "${EXAMPLE}" WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the example exited ${status}")
endif()
foreach(name label.png label.svg label.zpl label.pdf)
  if(NOT EXISTS "${FOLDER}/${name}")
    message(FATAL_ERROR "the example wrote no ${name}")
  endif()
endforeach()
