# fermiat-initdb: the schema and demo files are built into the program as a
# Qt resource (":/fermiat/db/schema/...", ":/fermiat/db/demo/..."), so it
# works away from the source tree.
file(GLOB_RECURSE fermiat_db_sql CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/schema/*.sql ${CMAKE_CURRENT_SOURCE_DIR}/demo/*.sql)
add_executable(fermiat-initdb ${CMAKE_CURRENT_SOURCE_DIR}/fermiat_initdb.cpp)
target_link_libraries(fermiat-initdb PRIVATE platform)
qt_add_resources(fermiat-initdb fermiat_db_files
  PREFIX /fermiat/db
  BASE ${CMAKE_CURRENT_SOURCE_DIR}
  FILES ${fermiat_db_sql})
