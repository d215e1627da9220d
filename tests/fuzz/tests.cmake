# Fuzz targets (tests/fuzz/targets/*.cpp, one per loader of outside data).
# Normal build: every target in one `fuzz_replay` program, and the CTest test `fuzz_replay`
# that runs the seed corpus (made from this build's files by seeds.sh) and every kept crash
# input (regressions/<target>/) through them.
# With -DKM_FUZZ=ON (scripts/fuzz.sh, clang): one libFuzzer program per target, fuzz_<name>,
# all built by the target `fuzz_targets`.
option(KM_FUZZ "Build the libFuzzer programs (clang; scripts/fuzz.sh)" OFF)
set(KM_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB KM_FUZZ_TARGETS CONFIGURE_DEPENDS ${KM_FUZZ_DIR}/targets/*.cpp)

if(KM_FUZZ)
  add_custom_target(fuzz_targets)
  foreach(src ${KM_FUZZ_TARGETS})
    get_filename_component(n ${src} NAME_WE)
    add_executable(fuzz_${n} ${src} ${KM_FUZZ_DIR}/FuzzSupport.cpp)
    target_compile_definitions(fuzz_${n} PRIVATE KM_FUZZ_LIBFUZZER)
    target_link_options(fuzz_${n} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${n} PRIVATE ${KM_GAME_WHOLE} km_localsdk km_warnings)
    set_target_properties(fuzz_${n} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
    add_dependencies(fuzz_targets fuzz_${n})
  endforeach()
  add_dependencies(fuzz_targets kestrelmark savetool bundlepack installdata)
else()
  add_executable(fuzz_replay ${KM_FUZZ_TARGETS} ${KM_FUZZ_DIR}/FuzzSupport.cpp ${KM_FUZZ_DIR}/Replay.cpp)
  target_link_libraries(fuzz_replay PRIVATE ${KM_GAME_WHOLE} km_localsdk km_warnings)
  set_target_properties(fuzz_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_test(NAME fuzz_replay
    COMMAND bash ${KM_FUZZ_DIR}/replay.sh ${CMAKE_BINARY_DIR} ${KM_FUZZ_DIR}/regressions
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
