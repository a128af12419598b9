# Cross build for 64-bit Windows with Debian's mingw-w64. The posix thread
# model, Debian's default, is the one the Qt kit for mingw-w64 is built with.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The Qt kit (CMAKE_PREFIX_PATH) is searched beside the mingw-w64 system.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's DLLs use mingw's runtime DLLs, so the programs do too: one C++ runtime
# in the process. The installer ships them; here they are where Debian puts them.
set(NERIO_MINGW_RUNTIME_DIRS /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)

# CTest runs the test programs under Wine.
find_program(NERIO_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(NERIO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${NERIO_WINE})
endif()
