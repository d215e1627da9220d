# Packs the read-write archive build/installdata/ReadWritePath.zip: entry names are relative to
# the persistent root. It holds the compiled tables as ReadWritePath/Config/TableData.bin and
# every file of content/readwrite/ under its path there.
# (This step is included before tables.cmake, so the table file's path is computed here the
# same way: ${CMAKE_BINARY_DIR}/tables/TableData.bin, made by that step's command.)
set(KM_ARCHIVE_TABLE_FILE ${CMAKE_BINARY_DIR}/tables/TableData.bin)
set(KM_ARCHIVE_FILE ${KM_INSTALLDATA_DIR}/ReadWritePath.zip)
file(GLOB_RECURSE KM_READWRITE_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/readwrite/*)
add_custom_command(OUTPUT ${KM_ARCHIVE_FILE}
  COMMAND archivepack ${KM_ARCHIVE_FILE}
          --dir ${CMAKE_CURRENT_SOURCE_DIR}/readwrite
          --file ReadWritePath/Config/TableData.bin=${KM_ARCHIVE_TABLE_FILE}
  DEPENDS archivepack ${KM_ARCHIVE_TABLE_FILE} ${KM_READWRITE_FILES}
  COMMENT "Packing ReadWritePath.zip")
list(APPEND KM_INSTALL_OUTPUTS ${KM_ARCHIVE_FILE})
