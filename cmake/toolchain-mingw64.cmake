# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers (the posix
# thread model, which std::thread needs). The libraries the game links are
# looked for only under ORQ_DEPS_PREFIX, never in the build machine's folders.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ORQ_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ORQ_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORQ_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ORQ_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${ORQ_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ORQ_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Passed on to try_compile projects, which read the toolchain file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORQ_DEPS_PREFIX)
if(NOT ORQ_DEPS_PREFIX AND DEFINED ENV{ORQ_DEPS_PREFIX})
  set(ORQ_DEPS_PREFIX $ENV{ORQ_DEPS_PREFIX})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${ORQ_MINGW_TRIPLE} ${ORQ_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the cross-built libraries' .pc files only.
if(ORQ_DEPS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${ORQ_DEPS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
