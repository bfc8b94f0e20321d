# One library per layer, made from every source below the layer's folder: static, or shared
# with CAIRN_SHARED_LAYERS (the test command's builds, where some fifty test executables would
# each carry a copy of the whole game). A layer with no sources yet is an INTERFACE library, so
# the layer list stays fixed. UNITY is the layer's batch size (4 unless given; 1 compiles each
# file alone); ALONE names files (regular expressions on the path below the root) that are each
# heavy in their own code, not in the headers a batch would share: batched, they would only make
# a unit several times as slow and large as any other, for next to no saving. SKIP names files
# (the same kind of expressions) that another library of a few named FILES builds instead.
function(cairn_layer name)
  cmake_parse_arguments(L "" "DIR;UNITY" "DEPS;EXCLUDE;ALONE;SKIP;FILES" ${ARGN})
  if(L_FILES)
    list(TRANSFORM L_FILES PREPEND "${CMAKE_SOURCE_DIR}/" OUTPUT_VARIABLE srcs)
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${L_DIR}/*.cpp")
  endif()
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${ex}/")
  endforeach()
  foreach(skip IN LISTS L_SKIP)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${skip}$")
  endforeach()
  set(target cairn_${name})
  if(srcs)
    if(CAIRN_SHARED_LAYERS)
      add_library(${target} SHARED ${srcs})
    else()
      add_library(${target} STATIC ${srcs})
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${L_DEPS})
    set_property(GLOBAL APPEND PROPERTY CAIRN_LAYER_LIBRARIES ${target})
    if(NOT DEFINED L_UNITY)
      set(L_UNITY 4)
    endif()
    if(L_UNITY GREATER 1)
      cairn_keep_alone(${CMAKE_SOURCE_DIR} SOURCES ${srcs} PATTERNS ${L_ALONE})
      cairn_unity(${target} ${L_UNITY})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${L_DEPS})
  endif()
endfunction()

# Keeps the sources that match one of the PATTERNS (regular expressions on the path below root)
# out of batches, each a unit of its own; called before cairn_unity, which then leaves them out.
function(cairn_keep_alone root)
  cmake_parse_arguments(A "" "" "SOURCES;PATTERNS" ${ARGN})
  foreach(pattern IN LISTS A_PATTERNS)
    set(heavy ${A_SOURCES})
    list(FILTER heavy INCLUDE REGEX "^${root}/${pattern}$")
    set_source_files_properties(${heavy} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

# With CAIRN_UNITY_BUILD, a target's sources are compiled batch_size at a time, each batch one
# unit: the standard library, GoogleTest and the engine's headers that nearly every file includes
# are then parsed and their inline code compiled once per batch, not once per file. A batch
# holds files of one folder, in name order, which mostly include the same headers; a file added
# or removed moves only its own folder's batches. Each file keeps names of its own file apart
# from its neighbours' (an anonymous namespace is shared by the batch). A file marked
# SKIP_UNITY_BUILD_INCLUSION before the call, or with compile definitions of its own, stays a unit
# of its own. Under g++, a class of an anonymous namespace in a file the batch includes is not
# worth a warning: it is the batch's own.
function(cairn_unity target batch_size)
  if(NOT CAIRN_UNITY_BUILD)
    return()
  endif()
  get_target_property(srcs ${target} SOURCES)
  list(SORT srcs)
  set(dirs "")
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(skip ${src} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(defines ${src} COMPILE_DEFINITIONS)
    if(skip OR defines)
      continue()
    endif()
    get_filename_component(dir ${src} DIRECTORY)
    list(FIND dirs "${dir}" d)
    if(d EQUAL -1)
      list(LENGTH dirs d)
      list(APPEND dirs "${dir}")
      set(count_${d} 0)
    endif()
    math(EXPR batch "${count_${d}} / ${batch_size}")
    math(EXPR count_${d} "${count_${d}} + 1")
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP "${d}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
