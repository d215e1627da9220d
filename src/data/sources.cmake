# The table set's code is generated from tables.schema by tablegen (pipeline/tablegen): the row
# records, their field readers and writers, the table lists, indexes and lookups.
# Included twice: before kestrel_game is made (sources) and after (include path).
set(KM_TABLES_GEN_DIR ${CMAKE_BINARY_DIR}/generated)
if(NOT TARGET kestrel_game)
  set(KM_TABLES_SCHEMA ${CMAKE_CURRENT_LIST_DIR}/tables/tables.schema)
  set(KM_TABLES_GEN
    ${KM_TABLES_GEN_DIR}/data/TableDefines.h
    ${KM_TABLES_GEN_DIR}/data/TableData.h
    ${KM_TABLES_GEN_DIR}/data/TableData.cpp)
  add_custom_command(OUTPUT ${KM_TABLES_GEN}
    COMMAND tablegen ${KM_TABLES_SCHEMA} ${KM_TABLES_GEN_DIR}
    DEPENDS tablegen ${KM_TABLES_SCHEMA}
    COMMENT "Generating the table set from tables.schema")
  list(APPEND KM_GAME_SOURCES ${KM_TABLES_GEN})
  list(APPEND KM_GAME_SUB_CMAKE_AFTER ${CMAKE_CURRENT_LIST_FILE})
else()
  target_include_directories(kestrel_game PUBLIC ${KM_TABLES_GEN_DIR})
endif()
