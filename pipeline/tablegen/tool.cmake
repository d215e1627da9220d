# tablegen: turns src/data/tables/tables.schema into the table set's C++ code (row records, field readers,
# writer and lookups). Standalone: it links nothing of ours, since the game library is built from
# its output.
add_executable(tablegen ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(tablegen PRIVATE km_warnings)
set_target_properties(tablegen PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
