# Pipeline tests that run the tools as programs. The content checker's test runs the real
# program on content/ and a build of it with the fixture's component types on a fixture folder.
if(TARGET test_pipeline_content-check)
  add_executable(content-check-fixture ${CMAKE_SOURCE_DIR}/pipeline/content-check/main.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/content-check/fixture/FixtureTypes.cc)
  target_link_libraries(content-check-fixture PRIVATE km_contentcheck kestrel_engine km_warnings)
  set_target_properties(content-check-fixture PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_dependencies(test_pipeline_content-check content-check content-check-fixture)
  target_compile_definitions(test_pipeline_content-check PRIVATE
    KM_CONTENT_CHECK_EXE="$<TARGET_FILE:content-check>"
    KM_CONTENT_CHECK_FIXTURE_EXE="$<TARGET_FILE:content-check-fixture>")
endif()
if(TARGET test_pipeline_bundlepack)
  add_dependencies(test_pipeline_bundlepack bundlepack)
  target_compile_definitions(test_pipeline_bundlepack PRIVATE KM_BUNDLEPACK_EXE="$<TARGET_FILE:bundlepack>")
endif()
if(TARGET test_pipeline_includecheck)
  add_dependencies(test_pipeline_includecheck includecheck)
  string(REPLACE ";" " " km_engine_order "${KM_ENGINE_MODULES}")
  target_compile_definitions(test_pipeline_includecheck PRIVATE KM_INCLUDECHECK_EXE="$<TARGET_FILE:includecheck>"
    KM_ENGINE_MODULE_ORDER="${km_engine_order}")
endif()
