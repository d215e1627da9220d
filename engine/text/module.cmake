# The Arabic shaper joins and reorders through the system's bidi library.
target_link_libraries(kestrel_engine PRIVATE PkgConfig::FRIBIDI)
