# CMakePresets.json: cmake reads the whole file, the Windows presets too
# (shown only on Windows), and the Linux preset configures the project.
file(REMOVE_RECURSE "${SCRATCH}")

execute_process(COMMAND "${CMAKE_COMMAND}" --list-presets=all
                WORKING_DIRECTORY "${SOURCE_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE listing)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --list-presets failed: ${listing}")
endif()
if(NOT listing MATCHES "\"linux\"")
    message(FATAL_ERROR "no linux preset listed: ${listing}")
endif()

# Into a scratch folder: the preset's own folder is the developer's build.
execute_process(COMMAND "${CMAKE_COMMAND}" --preset linux -B "${SCRATCH}"
                WORKING_DIRECTORY "${SOURCE_DIR}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring through the linux preset failed: ${output}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "presets read; the linux preset configures")
