# Collects the C++ sources of one folder (recursively). Globbing with
# CONFIGURE_DEPENDS keeps the build files untouched when a file is added.
function(fermiat_glob_sources out folder)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
