# Each module's include path holds only what it may use. A module's headers are reached
# as "<folder>/name.h" through an include root of its own: a folder in the build tree
# that holds one link, <folder> -> src/<folder>. A target sees the roots of the modules
# it links, so an include outside its declared dependencies does not compile.
set(TARMAC_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include_roots")
# The module graph as declared here, one line per module: "<folder>: <folder> ...".
# The boundary check and the graph printer read it.
set(TARMAC_MODULE_GRAPH "${CMAKE_BINARY_DIR}/module_graph.txt")
file(WRITE "${TARMAC_MODULE_GRAPH}" "")

# The include root that exposes src/<folder> (created once per configure).
function(tarmac_include_root out folder)
  set(root "${TARMAC_INCLUDE_ROOTS}/${folder}")
  if(NOT EXISTS "${root}/${folder}")
    file(MAKE_DIRECTORY "${root}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

function(_tarmac_library name dir folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  tarmac_include_root(root ${folder})
  if(NOT srcs)
    # A module whose sources are not written yet: headers only, so the tree still configures.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${root}")
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${root}")
  target_compile_definitions(${name} PUBLIC TARMAC_ASSET_DIR="${TARMAC_ASSET_DIR}")
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# tarmac_module(NAME DIR DEPS...): a platform library of every .cpp in DIR (a folder
# under src/platform/). The platform modules share one include root, src/platform, which
# holds no game header.
function(tarmac_module name dir)
  _tarmac_library(${name} ${dir} platform ${ARGN})
endfunction()

# tarmac_game_module(NAME FOLDER [GAME module-targets...] [PLATFORM targets...]): a game
# library of every .cpp in src/FOLDER. GAME names the game modules it may include (each
# is declared before it, so the order of these calls is the module order); PLATFORM the
# platform and third-party libraries it uses.
function(tarmac_game_module name folder)
  cmake_parse_arguments(M "" "" "GAME;PLATFORM" ${ARGN})
  set(deps "")
  foreach(g ${M_GAME})
    get_target_property(f ${g} TARMAC_FOLDER)
    if(NOT f)
      message(FATAL_ERROR "${name}: ${g} is not a game module declared before it")
    endif()
    list(APPEND deps ${f})
  endforeach()
  _tarmac_library(${name} "${CMAKE_SOURCE_DIR}/src/${folder}" ${folder} ${M_GAME} ${M_PLATFORM})
  set_target_properties(${name} PROPERTIES TARMAC_FOLDER ${folder})
  list(JOIN deps " " line)
  file(APPEND "${TARMAC_MODULE_GRAPH}" "${folder}: ${line}\n")
endfunction()
define_property(TARGET PROPERTY TARMAC_FOLDER BRIEF_DOCS "src/ folder of a game module" FULL_DOCS "src/ folder of a game module")

# tarmac_tests(NAME DIR DEPS...): one GoogleTest executable of every .cpp in DIR.
function(tarmac_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE tarmac_test_support ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
