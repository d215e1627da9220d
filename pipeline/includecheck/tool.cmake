# includecheck: reads the source tree only, so it links nothing of ours.
add_executable(includecheck ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(includecheck PRIVATE km_warnings)
set_target_properties(includecheck PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
