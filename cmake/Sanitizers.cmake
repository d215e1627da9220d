# KM_SANITIZE builds everything of ours instrumented: "address" (AddressSanitizer with leak
# detection, plus UndefinedBehaviorSanitizer, every report fatal) or "thread" (ThreadSanitizer).
# Each goes in a build folder of its own; scripts/test.sh runs the tests under both.
set(KM_SANITIZE "" CACHE STRING "Sanitizer build: empty, address or thread")
set_property(CACHE KM_SANITIZE PROPERTY STRINGS "" address thread)
if(KM_SANITIZE STREQUAL "address")
  set(_km_san -fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(KM_SANITIZE STREQUAL "thread")
  set(_km_san -fsanitize=thread)
elseif(NOT KM_SANITIZE STREQUAL "")
  message(FATAL_ERROR "KM_SANITIZE must be empty, address or thread (not '${KM_SANITIZE}')")
endif()
if(_km_san)
  # -O1 and line tables only (after the build type's -O2 -g, so they win): about half the compile
  # time, and reports still name every function, file and line.
  add_compile_options(${_km_san} -fno-omit-frame-pointer -O1 -g1)
  # GCC's warnings that come from its flow analysis misfire on instrumented code (inside
  # std::function, std::regex, a vector's resize); the plain build keeps them.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-stringop-overread
                        -Wno-array-bounds -Wno-restrict -Wno-free-nonheap-object -Wno-use-after-free
                        -Wno-dangling-pointer)
  endif()
  add_link_options(${_km_san})
  # GCC links AddressSanitizer and UndefinedBehaviorSanitizer as two shared runtimes, each with
  # its own report file; only AddressSanitizer's follows log_path, so an undefined-behaviour
  # report went to standard error, where a test that hides a program's errors lost it. Linked
  # statically, the two share one copy and every report reaches log_path.
  if(KM_SANITIZE STREQUAL "address" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(-static-libasan -static-libubsan)
  endif()
endif()
