# The window's texts are written in Simplified Chinese, in the code and the
# form; ui/translations/ holds their English and Traditional Chinese
# translations (Qt Linguist's .ts files), which lrelease builds into .qm
# files that the program carries as resources.
#
# lupdate brings the .ts files up to date with the sources, as a step a
# developer runs after changing texts (never part of the build, which would
# rewrite the sources):
#   cmake --build build --target vantorel_lupdate
# then translate what it marked unfinished, in Qt Linguist or an editor.
# The test tst_translations fails while anything is unfinished or stale.

# lrelease and lupdate run on the machine that builds: a cross build takes
# that machine's (Debian's qttools5-dev, in its multiarch folder).
if(CMAKE_CROSSCOMPILING)
    find_package(Qt5LinguistTools 5.15 REQUIRED NO_CMAKE_FIND_ROOT_PATH
        PATHS /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake /usr/lib/cmake)
else()
    find_package(Qt5LinguistTools 5.15 REQUIRED)
endif()

set(VANTOREL_TRANSLATIONS en zh_TW)
set(VANTOREL_TRANSLATIONS_DIR ${PROJECT_SOURCE_DIR}/ui/translations)
# How lupdate reads the sources, from the source folder: the product's
# folders only (not the tests, tools or benchmarks); no line numbers in the
# .ts files, which would change with every edit of a source.
set(VANTOREL_LUPDATE_OPTIONS
    -source-language zh_CN -locations none -extensions cpp,h,ui -I .
    app api discovery ui)

set(_vantorel_lupdate_commands)
foreach(language ${VANTOREL_TRANSLATIONS})
    list(APPEND _vantorel_lupdate_commands
        COMMAND Qt5::lupdate ${VANTOREL_LUPDATE_OPTIONS} -no-obsolete -target-language ${language}
                -ts ${VANTOREL_TRANSLATIONS_DIR}/vantorel_${language}.ts)
endforeach()
add_custom_target(vantorel_lupdate ${_vantorel_lupdate_commands}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Bringing ui/translations/*.ts up to date with the sources"
    VERBATIM)
