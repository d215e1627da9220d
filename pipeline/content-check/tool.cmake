# content-check: the checker's code is a small library so test builds can link it with extra
# component types (tests/pipeline/tests.cmake). It links the game library whole: the table
# compiler reads the table sources, and every component type the game registers is known even
# when no code refers to it.
add_library(km_contentcheck STATIC ${CMAKE_CURRENT_LIST_DIR}/Checker.cpp)
target_link_libraries(km_contentcheck PUBLIC ${KM_GAME_WHOLE} PRIVATE km_warnings)
target_include_directories(km_contentcheck PUBLIC ${CMAKE_CURRENT_LIST_DIR})
add_executable(content-check ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(content-check PRIVATE km_contentcheck km_warnings)
set_target_properties(content-check PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
