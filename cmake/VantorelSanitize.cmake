# VANTOREL_SANITIZE: builds every target of this project with
# AddressSanitizer and UndefinedBehaviorSanitizer. Undefined behaviour stops
# the program instead of being reported and run past, so a test fails on it.
#
# Included before any target is made, so that the flags reach them all. The
# Windows discovery test configures a build of its own with the mingw-w64
# toolchain (tests/discovery/windows), which these flags never reach.
#
# VANTOREL_SANITIZE_ENVIRONMENT: what a test needs in its environment to
# run under the sanitizers (empty without them); vantorel_add_test sets it.

option(VANTOREL_SANITIZE
    "Build with AddressSanitizer and UndefinedBehaviorSanitizer (tests report leaks)" OFF)

set(VANTOREL_SANITIZE_ENVIRONMENT "")
if(NOT VANTOREL_SANITIZE)
    return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    message(FATAL_ERROR "VANTOREL_SANITIZE needs GCC or Clang, not ${CMAKE_CXX_COMPILER_ID}")
endif()

add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)

# Programs the tests start (the simulated client's program, the driven copy
# of the program) inherit these, so a leak or a fault in them fails the test
# that started them too.
#
# detect_leaks: LeakSanitizer runs at every exit; a leak makes the exit
#   code 1, which fails a test program, and a test that checks a started
#   program's exit code notices it there too.
# strict_string_checks: string functions are checked over the whole string
#   they read, not only the bytes they happened to touch.
# detect_stack_use_after_return: a frame's locals live on a heap-backed
#   fake stack, so a pointer into a returned frame faults.
# check_initialization_order: a static initialiser that reads another
#   file's static before it is made faults.
# abort_on_error=0: a finding exits with an error code rather than a
#   SIGABRT and a core dump; the test fails just the same.
# suppressions: the findings in libraries we do not own that AddressSanitizer
#   is not to report, each with its reason; LeakSanitizer has its own file.
set(VANTOREL_ASAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/sanitizers/asan.supp)
set(VANTOREL_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp)
set(VANTOREL_SANITIZE_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:abort_on_error=0:suppressions=${VANTOREL_ASAN_SUPPRESSIONS}"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${VANTOREL_LSAN_SUPPRESSIONS}")
