# Compiles the table sources content/tables/*.csv into ${CMAKE_BINARY_DIR}/tables/TableData.bin
# (packed into the read-write archive as ReadWritePath/Config/TableData.bin by a later step).
file(GLOB KM_TABLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tables/*.csv)
set(KM_TABLE_FILE ${CMAKE_BINARY_DIR}/tables/TableData.bin)
add_custom_command(OUTPUT ${KM_TABLE_FILE}
  COMMAND tablec ${KM_TABLE_FILE} ${KM_TABLE_SOURCES}
  DEPENDS tablec ${KM_TABLE_SOURCES}
  COMMENT "Compiling the configuration tables")
list(APPEND KM_INSTALL_OUTPUTS ${KM_TABLE_FILE})

# The built file loads and holds level 1.
add_test(NAME tabledump_level1 COMMAND tabledump ${KM_TABLE_FILE} Level 1)
set_tests_properties(tabledump_level1 PROPERTIES PASS_REGULAR_EXPRESSION "^\\{\"ID\":1,\"coinsStar1\":100,")
