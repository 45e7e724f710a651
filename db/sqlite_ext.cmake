# The loadable module of our SQLite collations and functions, for sqlite3
# (.load) and the SQLite ODBC driver (LoadExt=). It compiles the same
# extension source as the platform library, calling the engine through the
# routine table the loading engine hands over.
add_library(fermiat_sqlite_ext MODULE
  ${PROJECT_SOURCE_DIR}/platform/db/sqlite_extension.cpp
  ${PROJECT_SOURCE_DIR}/platform/db/date_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ext/sqlite_ext_entry.cpp)
target_include_directories(fermiat_sqlite_ext PRIVATE ${PROJECT_SOURCE_DIR} ${SQLITE3_INCLUDE_DIRS})
target_compile_definitions(fermiat_sqlite_ext PRIVATE FERMIAT_SQLITE_LOADABLE)
target_link_libraries(fermiat_sqlite_ext PRIVATE Qt6::Core)
# Loaded into processes built without sanitizers (the sqlite3 shell, the ODBC
# driver), so it is built without them whatever the build's options.
set_target_properties(fermiat_sqlite_ext PROPERTIES
  PREFIX ""
  OUTPUT_NAME fermiat_sqlite_ext
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}
  AUTOMOC OFF
  COMPILE_OPTIONS "-Wall;-Wextra"
  LINK_OPTIONS "")
