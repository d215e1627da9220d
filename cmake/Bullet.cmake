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
