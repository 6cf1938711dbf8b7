# Warnings for our own targets only; third-party headers come in as SYSTEM includes.
function(panda_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            # GCC 12 reports std::string appends at -O2/-O3 as overlapping copies (a known false
            # positive in its own headers).
            target_compile_options(${target} PRIVATE -Wno-restrict)
        endif()
        if(PANDA_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
endfunction()

# Collect the sources of one folder tree, so a new file needs no edit here.
function(panda_glob out)
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS ${ARGN})
    set(${out} ${_files} PARENT_SCOPE)
endfunction()
