# nerio_pe_imports(<file> <variable>): the names of the DLLs that the Windows
# program or DLL <file> imports, as x86_64-w64-mingw32-objdump -p lists them.
# Needs the variable objdump: the objdump that reads PE files.
function(nerio_pe_imports file variable)
    execute_process(COMMAND ${objdump} -p ${file} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
    list(TRANSFORM imports REPLACE "^DLL Name: " "")
    set(${variable} ${imports} PARENT_SCOPE)
endfunction()
