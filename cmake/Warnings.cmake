set(MOSSGROVE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  list(REMOVE_ITEM MOSSGROVE_WARNINGS -Wshadow=local)
  list(APPEND MOSSGROVE_WARNINGS -Wshadow-uncaptured-local)
endif()

# CI treats every warning of the project's own code as an error; a developer build keeps them warnings
# unless asked. On by default when the CI environment variable is set (.ci/run sets it).
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
  set(_mossgrove_werror_default ON)
else()
  set(_mossgrove_werror_default OFF)
endif()
option(MOSSGROVE_WERROR "Treat warnings in the project's own code as errors" ${_mossgrove_werror_default})
if(MOSSGROVE_WERROR)
  list(APPEND MOSSGROVE_WARNINGS -Werror)
endif()
