# The files Debian expects beside the programs: /usr/share/doc/korvel/copyright and
# changelog.Debian.gz, lintian's overrides, and the AppStream metadata that software centres
# list KORVEL by.

# The changelog's newest entry gives the release date of the metadata; its version must be the
# package's (the package test says so when a new release number has no entry yet).
file(STRINGS changelog changelog_lines)
list(GET changelog_lines 0 changelog_top)
string(REGEX MATCH "^korvel \\(([^)]*)\\)" _ "${changelog_top}")
set(KORVEL_CHANGELOG_VERSION "${CMAKE_MATCH_1}")
if(NOT KORVEL_CHANGELOG_VERSION STREQUAL "${PROJECT_VERSION}-1")
    message(WARNING "packaging/changelog starts with ${KORVEL_CHANGELOG_VERSION}, the package "
                    "is ${PROJECT_VERSION}-1: add an entry for the new release")
endif()
foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
        set(day "${CMAKE_MATCH_1}")
        set(year "${CMAKE_MATCH_3}")
        set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
        list(FIND months "${CMAKE_MATCH_2}" month)
        math(EXPR month "${month} + 1")
        string(REGEX REPLACE "^([0-9])$" "0\\1" month "${month}")
        string(REGEX REPLACE "^([0-9])$" "0\\1" day "${day}")
        set(KORVEL_RELEASE_DATE "${year}-${month}-${day}")
        break()
    endif()
endforeach()

set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian)
configure_file(changelog ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz
    COMMAND gzip -9nc ${changelog} > ${changelog}.gz
    DEPENDS ${changelog}
    COMMENT "changelog.Debian.gz")
add_custom_target(korvel_changelog ALL DEPENDS ${changelog}.gz)
install(FILES copyright ${changelog}.gz DESTINATION share/doc/korvel)
# What lintian reports and is meant so, each with its reason.
install(FILES lintian-overrides DESTINATION share/lintian/overrides RENAME korvel)

# The metadata describes the desktop program and its menu entry.
if(TARGET korvel)
    set(KORVEL_HOMEPAGE "https://korvel.example.org/" CACHE STRING
        "Web page of KORVEL, named in the AppStream metadata")
    set(KORVEL_SCREENSHOTS "${KORVEL_HOMEPAGE}screenshots" CACHE STRING
        "Web address of the folder holding docs/screenshots, for the AppStream metadata")
    set(KORVEL_METAINFO_ID "org.example.korvel" CACHE STRING
        "AppStream component id: the reverse domain name of KORVEL's web page")
    set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${KORVEL_METAINFO_ID}.metainfo.xml)
    configure_file(korvel.metainfo.xml.in ${metainfo} @ONLY)
    find_program(KORVEL_APPSTREAMCLI appstreamcli REQUIRED)
    # --no-net: the build does not fetch the screenshots.
    add_custom_command(OUTPUT ${metainfo}.valid
        COMMAND ${KORVEL_APPSTREAMCLI} validate --no-net --explain ${metainfo}
        COMMAND ${CMAKE_COMMAND} -E touch ${metainfo}.valid
        DEPENDS ${metainfo}
        COMMENT "Validating the AppStream metadata")
    add_custom_target(korvel_metainfo ALL DEPENDS ${metainfo}.valid)
    install(FILES ${metainfo} DESTINATION share/metainfo)
endif()
