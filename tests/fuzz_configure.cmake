# Configures the fuzz tree as `make fuzz` does (QBL_FUZZ=ON, Ninja,
# RelWithDebInfo) into a scratch folder and fails when that configure fails,
# so a change that breaks `make fuzz` on a fresh clone shows in `make test`.
# Only configures: with clang 19 when installed, else another clang, else the
# build's own compiler with the clang check waived.
#   cmake -DSOURCE=DIR -DSCRATCH=DIR -DCXX=COMPILER -P fuzz_configure.cmake
foreach(var SOURCE SCRATCH CXX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "fuzz_configure.cmake needs -D${var}=...")
  endif()
endforeach()

find_program(FUZZ_CXX NAMES clang++-19 clang++ NO_CACHE)
set(args -S ${SOURCE} -B ${SCRATCH} -G Ninja -DQBL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if(FUZZ_CXX)
  list(APPEND args -DCMAKE_CXX_COMPILER=${FUZZ_CXX})
else()
  list(APPEND args -DCMAKE_CXX_COMPILER=${CXX} -DQBL_FUZZ_CONFIGURE_ONLY=ON)
endif()

file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${SCRATCH})
if(NOT rc EQUAL 0)
  list(JOIN args " " shown)
  message(FATAL_ERROR "The fuzz tree does not configure (cmake ${shown}):\n${out}\n${err}")
endif()
list(JOIN args " " shown)
message(STATUS "The fuzz tree configures (cmake ${shown})")
