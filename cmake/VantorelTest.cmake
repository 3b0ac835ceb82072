# vantorel_add_test(<name> <source>... [LIBS <lib>...])
# A QtTest program registered with CTest, run without a display (and with
# the sanitizers' options in a VANTOREL_SANITIZE build).
function(vantorel_add_test name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE vantorel_core Qt5::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${VANTOREL_SANITIZE_ENVIRONMENT}"
        TIMEOUT 120)
endfunction()
