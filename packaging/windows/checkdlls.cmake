# Checks an installed Windows release: every DLL that a program or DLL in
# FOLDER imports is either in FOLDER itself, where Windows looks first, or
# one of Windows' own. Prints one line per file and fails on the first gap.
# Usage: cmake -DFOLDER=<folder> -Dobjdump=<x86_64-w64-mingw32-objdump> -P checkdlls.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/peimports.cmake)

# The system DLLs of Windows 10 and 11 that Qt, mingw's runtime and NSIS's
# uninstaller import.
set(windows_dlls
    api-ms-win-core-synch-l1-2-0.dll api-ms-win-core-winrt-l1-1-0.dll
    api-ms-win-core-winrt-string-l1-1-0.dll advapi32.dll authz.dll comctl32.dll comdlg32.dll
    d3d9.dll d3d11.dll dwmapi.dll dwrite.dll dxgi.dll gdi32.dll imm32.dll
    kernel32.dll mpr.dll msvcrt.dll netapi32.dll ole32.dll oleaut32.dll shcore.dll
    shell32.dll shlwapi.dll user32.dll userenv.dll uxtheme.dll version.dll
    winmm.dll ws2_32.dll wtsapi32.dll)

file(GLOB shipped RELATIVE ${FOLDER} ${FOLDER}/*.dll)
list(TRANSFORM shipped TOLOWER)
file(GLOB_RECURSE files RELATIVE ${FOLDER} ${FOLDER}/*.exe ${FOLDER}/*.dll)
list(SORT files)
set(gaps)
foreach(file IN LISTS files)
    nerio_pe_imports(${FOLDER}/${file} imports)
    set(in_folder)
    set(from_windows)
    foreach(name IN LISTS imports)
        string(TOLOWER "${name}" key)
        if(key IN_LIST shipped)
            list(APPEND in_folder ${name})
        elseif(key IN_LIST windows_dlls)
            list(APPEND from_windows ${name})
        else()
            list(APPEND gaps "${file}: ${name}")
        endif()
    endforeach()
    list(JOIN in_folder " " in_folder)
    list(JOIN from_windows " " from_windows)
    message("${file}\n    shipped: ${in_folder}\n    Windows: ${from_windows}")
endforeach()
if(gaps)
    list(JOIN gaps "\n    " gaps)
    message(FATAL_ERROR "Imported, but neither shipped nor Windows' own:\n    ${gaps}")
endif()
list(LENGTH files count)
message("All DLLs that the ${count} files import are shipped or Windows' own.")
