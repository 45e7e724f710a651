# fermiat-initdb: the schema and demo files come with the platform library as
# a Qt resource (see the top-level CMakeLists.txt).
add_executable(fermiat-initdb ${CMAKE_CURRENT_SOURCE_DIR}/fermiat_initdb.cpp)
target_link_libraries(fermiat-initdb PRIVATE platform)
