# Project warning flags, applied to our own targets only.
add_library(km_warnings INTERFACE)
target_compile_options(km_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(KM_WERROR)
  target_compile_options(km_warnings INTERFACE -Werror)
endif()

# km_add_tool(name sources...): a command-line program of ours linked with the engine and the game.
function(km_add_tool name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kestrel_game kestrel_engine km_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
endfunction()
