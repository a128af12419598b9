# Installs the DLLs that the programs need beside them, from the folders that
# the build names (packaging/windows/CMakeLists.txt): Qt's platform and style
# plugins in their folders, and every DLL that the programs and plugins
# import, or that those DLLs import in turn, found in Qt's and mingw's folders.
# A DLL found in none of them is left to Windows (checkdlls.cmake checks that).
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/peimports.cmake)

set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(installed)
foreach(plugin IN LISTS plugins)
    # platforms/qwindows.dll, styles/qwindowsvistastyle.dll
    cmake_path(GET plugin PARENT_PATH folder)
    cmake_path(GET folder FILENAME folder)
    cmake_path(GET plugin FILENAME name)
    file(INSTALL ${plugin} DESTINATION ${target}/${folder})
    list(APPEND installed ${target}/${folder}/${name})
endforeach()

set(pending ${programs} ${plugins})
set(seen)
while(pending)
    list(POP_FRONT pending file)
    nerio_pe_imports(${file} imports)
    foreach(name IN LISTS imports)
        string(TOLOWER "${name}" key)
        if(key IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${key})
        foreach(folder IN LISTS dll_folders)
            if(EXISTS ${folder}/${name})
                file(INSTALL ${folder}/${name} DESTINATION ${target})
                list(APPEND installed ${target}/${name})
                list(APPEND pending ${folder}/${name})
                break()
            endif()
        endforeach()
    endforeach()
endwhile()

# Qt's DLLs carry their symbols.
if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${strip} --strip-unneeded ${installed} COMMAND_ERROR_IS_FATAL ANY)
endif()
cmake_policy(POP)
