find_package(Threads REQUIRED)

# toml++ is only headers, so the system's copy serves the Windows builds too. It is reached through a folder of its
# own, because the headers that lie beside it are for this system alone.
find_path(TOMLPLUSPLUS_PARENT_DIR toml++/toml.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${TOMLPLUSPLUS_PARENT_DIR}/toml++ DESTINATION ${PROJECT_BINARY_DIR}/tomlplusplus)
add_library(tomlplusplus INTERFACE)
target_include_directories(tomlplusplus SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/tomlplusplus)

if(BUILD_TESTING)
    # Built from its sources, so that it has the compiler and the sanitizers of each preset.
    find_path(GOOGLETEST_SOURCE_DIR googlemock/CMakeLists.txt PATHS /usr/src/googletest NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    set(INSTALL_GTEST OFF CACHE INTERNAL "")
    add_subdirectory(${GOOGLETEST_SOURCE_DIR} googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
