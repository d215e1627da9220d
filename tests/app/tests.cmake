# The runner's in-process tests use its set-up functions (app/Runner.h) directly.
if(TARGET test_app)
  target_sources(test_app PRIVATE ${CMAKE_SOURCE_DIR}/app/Runner.cpp ${CMAKE_SOURCE_DIR}/app/RunSummary.cpp)
  target_compile_definitions(test_app PRIVATE KM_DEFAULT_INSTALL_REL="../installdata")
endif()
