# Engine tests that need more than the engine library: the determinism test digests its trace.
if(TARGET test_engine_scene)
  target_link_libraries(test_engine_scene PRIVATE OpenSSL::Crypto)
endif()
