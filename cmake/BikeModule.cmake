# Every .cpp below the calling folder, except those of subfolders that are modules of their own.
function(bike_folder_sources out)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE nested RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(n ${nested})
    get_filename_component(dir ${n} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# The include folder of a module: a folder in the build tree holding a single link, named as
# the module's folder below src/, to that folder. A module's headers are reached as
# "riding/MotoController.h" only through it, so a module sees its own headers and those of the
# modules it links, and an include of any other module fails to compile.
function(bike_module_include_dir name out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  set(link ${root}/${rel})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} target)
    if(NOT target STREQUAL CMAKE_CURRENT_SOURCE_DIR)
      file(REMOVE ${link})  # a checkout that moved
    endif()
  endif()
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${link} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# One static library per source folder. DEPS are the modules (and libraries) its headers and
# sources may use: they are its whole include path. PRIVATE_DEPS are used by its sources only.
# bike_module(<target> [DEPS public...] [PRIVATE_DEPS private...])
function(bike_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  bike_folder_sources(srcs)
  bike_module_include_dir(${name} include_dir)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${include_dir})
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${include_dir})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# bike_tests(<target> deps...): one test program of every .cpp below the calling folder.
function(bike_tests name)
  bike_folder_sources(srcs)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt.
function(bike_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
