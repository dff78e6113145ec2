# The releases of a Debian changelog as AppStream writes them, newest first, each with the items of
# its entry, and the newest entry's version and date. The text is escaped for XML first; and as a
# CMake list would split the lines at ";" or "[", those stand in as control characters until the
# items are written out.
#
# CMakeLists.txt includes it; as a script, cmake -DCHANGELOG=FILE -P tools/changelog_releases.cmake
# prints the newest version, its date and the releases, one after another.

function(changelog_releases changelog_file releases_out newest_version_out release_date_out)
  file(READ "${changelog_file}" changelog)
  string(REPLACE "&" "&amp;" changelog "${changelog}")
  string(REPLACE "<" "&lt;" changelog "${changelog}")
  string(REPLACE ">" "&gt;" changelog "${changelog}")
  string(ASCII 1 semicolon)
  string(ASCII 2 opening_bracket)
  string(ASCII 3 closing_bracket)
  string(REPLACE ";" "${semicolon}" changelog "${changelog}")
  string(REPLACE "[" "${opening_bracket}" changelog "${changelog}")
  string(REPLACE "]" "${closing_bracket}" changelog "${changelog}")
  string(REPLACE "\n" ";" changelog_lines "${changelog}")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(releases "")
  foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^tallyhex \\(([^)]+)\\) ")
      set(version "${CMAKE_MATCH_1}")
      set(items "")
      if(NOT DEFINED newest_version)
        set(newest_version "${version}")
      endif()
    elseif(line MATCHES "^  \\* (.*)")
      list(APPEND items "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    +(.*)" AND items)
      list(POP_BACK items item)
      list(APPEND items "${item} ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ -- .*, ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      set(day "${CMAKE_MATCH_1}")
      set(year "${CMAKE_MATCH_3}")
      list(FIND months "${CMAKE_MATCH_2}" month)
      if(month EQUAL -1 OR NOT DEFINED version OR NOT items)
        message(FATAL_ERROR "${changelog_file}: an entry without items or a date: ${line}")
      endif()
      math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
      string(REGEX REPLACE "^([0-9])$" "0\\1" month "${month}")
      string(REGEX REPLACE "^([0-9])$" "0\\1" day "${day}")
      if(NOT DEFINED release_date)
        set(release_date "${year}-${month}-${day}")
      endif()
      list(JOIN items "</li>\n          <li>" items)
      string(REPLACE "${semicolon}" ";" items "${items}")
      string(REPLACE "${opening_bracket}" "[" items "${items}")
      string(REPLACE "${closing_bracket}" "]" items "${items}")
      string(APPEND releases "
    <release version=\"${version}\" date=\"${year}-${month}-${day}\">
      <description>
        <ul>
          <li>${items}</li>
        </ul>
      </description>
    </release>")
      unset(version)
    endif()
  endforeach()
  if(NOT DEFINED newest_version OR NOT DEFINED release_date)
    message(FATAL_ERROR "${changelog_file}: no entry with a date")
  endif()
  set(${releases_out} "${releases}" PARENT_SCOPE)
  set(${newest_version_out} "${newest_version}" PARENT_SCOPE)
  set(${release_date_out} "${release_date}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  changelog_releases("${CHANGELOG}" releases version date)
  message("${version}\n${date}${releases}")
endif()
