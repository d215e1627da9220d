# Project warning flags, applied to our own targets only.
add_library(km_warnings INTERFACE)
target_compile_options(km_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(KM_WERROR)
  target_compile_options(km_warnings INTERFACE -Werror)
endif()

# Programs link the game library whole: game component types register themselves by name in
# their own files, and a document may name a type no code refers to. (The engine registers its
# component types from one function, so its library links as usual, with km_document_hooks.)
set(KM_GAME_WHOLE "$<LINK_LIBRARY:WHOLE_ARCHIVE,kestrel_game>" kestrel_engine km_document_hooks)

# km_add_tool(name sources...): a command-line program of ours linked with the engine and the game.
function(km_add_tool name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE ${KM_GAME_WHOLE} km_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
endfunction()
