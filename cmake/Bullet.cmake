# Bullet with the compile definitions its own package file declares (precision must match the
# library, or every shape reads garbage).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(km_bullet INTERFACE)
target_link_libraries(km_bullet INTERFACE PkgConfig::BULLET)
# Headers of third-party libraries are system includes, so their warnings never fail our build.
get_target_property(_bullet_inc PkgConfig::BULLET INTERFACE_INCLUDE_DIRECTORIES)
if(_bullet_inc)
  target_include_directories(km_bullet SYSTEM INTERFACE ${_bullet_inc})
endif()

# Precision check. btScalar is float or double depending on BT_USE_DOUBLE_PRECISION, and nothing
# stops headers of one precision from being compiled against libraries of the other: the program
# links (most classes have the same mangled names) and then reads garbage. A function taking a
# btScalar reference mangles the precision into its symbol, so a probe that calls one only links
# when the headers (with the package's definitions) and the libraries agree.
# The result is kept for the flags it was checked with; other flags are checked again.
set(_bullet_sig "${BULLET_CFLAGS};${BULLET_LDFLAGS}")
if(NOT KM_BULLET_CHECKED_FLAGS STREQUAL _bullet_sig)
  set(_probe_dir "${CMAKE_BINARY_DIR}/bullet-precision-probe")
  file(WRITE "${_probe_dir}/probe.cpp" [=[
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <cstdio>
int main() {
    btSphereShape sphere(btScalar(2));
    btVector3 centre;
    btScalar radius = 0;
    sphere.getBoundingSphere(centre, radius);  // precision is part of this symbol; 2 x sqrt(3)
    std::printf("%d\n", static_cast<int>(sizeof(btScalar)));
    return radius > btScalar(3.4) && radius < btScalar(3.5) ? 0 : 1;
}
]=])
  try_run(_bullet_run _bullet_compiles "${_probe_dir}/build" "${_probe_dir}/probe.cpp"
    LINK_LIBRARIES PkgConfig::BULLET
    COMPILE_OUTPUT_VARIABLE _bullet_compile_out
    RUN_OUTPUT_VARIABLE _bullet_run_out)
  if(NOT _bullet_compiles)
    message(FATAL_ERROR
      "Bullet precision mismatch: the Bullet headers, compiled with the definitions of the pkg-config "
      "module 'bullet' (${BULLET_CFLAGS_OTHER}), do not link against its libraries "
      "(${BULLET_LIBRARIES}). The module's BT_USE_DOUBLE_PRECISION setting and the libraries' btScalar "
      "differ. Compiler output:\n${_bullet_compile_out}")
  endif()
  if(NOT _bullet_run EQUAL 0)
    message(FATAL_ERROR "Bullet precision mismatch: the bounds of a sphere of radius 2 read back wrong "
      "(btScalar is ${_bullet_run_out} bytes here). Check BT_USE_DOUBLE_PRECISION against the library.")
  endif()
  string(STRIP "${_bullet_run_out}" _bullet_scalar_size)
  message(STATUS "Bullet precision check passed (btScalar is ${_bullet_scalar_size} bytes)")
  set(KM_BULLET_CHECKED_FLAGS "${_bullet_sig}" CACHE INTERNAL "Bullet flags that passed the precision check")
endif()
