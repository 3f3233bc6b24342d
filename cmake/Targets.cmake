# How libraries and programs are built and installed: side by side, in a folder that can be moved.

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH $ORIGIN)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

if(HVOPC_SANITIZERS)
    add_compile_options(-fsanitize=${HVOPC_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${HVOPC_SANITIZERS})
endif()

if(WIN32)
    enable_language(RC)
    set(CMAKE_SHARED_LIBRARY_PREFIX "")

    # Windows has no copy of the compiler's runtime, so it travels with the programs.
    foreach(name libstdc++-6.dll libwinpthread-1.dll libgcc_s_seh-1.dll libgcc_s_dw2-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(IS_ABSOLUTE ${path})
            file(COPY ${path} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
            install(PROGRAMS ${path} DESTINATION .)
        endif()
    endforeach()
else()
    # A single "unique" symbol would keep a library from ever being unloaded.
    add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,GNU>:-fno-gnu-unique>)
endif()

# Installs a shared library that EXPORTS either C "functions" or C++ "classes".
function(hvopc_ship_library target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" EXPORTS "")
    if(NOT WIN32)
        set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/export_${arg_EXPORTS}.map)
        target_link_options(${target} PRIVATE LINKER:--version-script=${script} LINKER:--no-undefined)
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
    endif()
    install(TARGETS ${target} RUNTIME DESTINATION . LIBRARY DESTINATION . ARCHIVE DESTINATION lib)
endfunction()

# Builds a version of four numbers into a file, for the calls of platform/version.h to find.
function(hvopc_set_version target version)
    string(REPLACE . ";" numbers ${version})
    list(POP_FRONT numbers major minor sub build)
    if(WIN32)
        set(template windows/version_resource.rc.in)
    else()
        set(template posix/version_resource.cpp.in)
    endif()
    cmake_path(GET template STEM LAST_ONLY name)
    configure_file(${PROJECT_SOURCE_DIR}/platform/${template} ${target}_${name} @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_${name})
endfunction()
