# tabledump: linked with the game library as a plain archive (not whole), so it takes in only the
# table code it calls and starts up quickly: it is timed against md5sum as a whole process.
add_executable(tabledump ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(tabledump PRIVATE kestrel_game kestrel_engine km_warnings)
target_link_options(tabledump PRIVATE "LINKER:--as-needed")
set_target_properties(tabledump PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
