# Compiler launcher, warnings and sanitizers shared by every target of ours.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Paths under the source tree are hashed relative to it, so every clone and work tree
  # (CI builds a fresh clone in another folder) shares one cache.
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
    ${CCACHE_PROGRAM})
endif()

# A warm cache leaves linking as much of a build's time as compiling: a sanitized test
# executable is 200 MB with its debug information. lld links it about four times faster than
# the default linker; without it the default one serves.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" KELVARIN_HAVE_LLD)
if(KELVARIN_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(KELVARIN_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(KELVARIN_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT KELVARIN_SANITIZE STREQUAL "")
  message(FATAL_ERROR "KELVARIN_SANITIZE must be empty, 'address' or 'thread', not '${KELVARIN_SANITIZE}'")
endif()

# Warnings as errors apply to our own code only; generated Qt sources get the same flags
# because they are compiled as part of our targets, and they are clean under them.
function(kelvarin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-error=deprecated-declarations)
  # g++ 12 with full inlining reports a false -Wrestrict inside libstdc++'s own string code
  # wherever "literal" + std::string is inlined (fixed in g++ 13); only that one warning is
  # off, and only in the builds that inline that far.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-Wno-restrict>)
  endif()
endfunction()

# A static library of ours: sources in the folder, warnings on, moc on.
function(kelvarin_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  kelvarin_warnings(${target})
endfunction()
