# Compiler settings shared by every target: warnings, sanitizers and the compiler cache.

find_program(QV_CCACHE ccache)
if(QV_CCACHE)
  # The base dir makes cache entries independent of where the clone lives.
  set(_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${QV_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

add_compile_options(-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(QV_WERROR)
  add_compile_options(-Werror)
endif()
add_compile_definitions(QT_NO_CONTEXTLESS_CONNECT QT_NO_URL_CAST_FROM_STRING QT_NO_KEYWORDS
                        QT_USE_QSTRINGBUILDER)

if(QV_SANITIZE)
  # clang 14 cannot emit coroutine frames with the `function` check; the other checks stay on.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizer build runs the tests: its reports need files and lines only, which line tables
  # give at a fraction of the compile and link time of full debug information (set
  # QV_FULL_DEBUG_INFO for a debugger's view of variables).
  option(QV_FULL_DEBUG_INFO "Full debug information in the sanitizer build" OFF)
  if(NOT QV_FULL_DEBUG_INFO)
    add_compile_options(-gline-tables-only)
  endif()
endif()

# The project is built with clang: GCC 12 miscompiles temporaries inside `co_await` expressions
# (double destruction of capturing lambdas, rejected string literals), which this code base uses
# everywhere.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(WARNING "Quorvel 2 is built and tested with clang 14; GCC 12 miscompiles its coroutines.")
endif()

find_program(QV_LLD NAMES ld.lld-14 ld.lld)
if(QV_LLD)
  add_link_options(-fuse-ld=lld)
endif()
