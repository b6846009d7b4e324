# The project's licence comes from one file, LICENSE at the top of the sources: a line
# "SPDX-License-Identifier: <id>" in it names the licence (in the Debian copyright file and the
# software-centre metadata) and its text is the copyright file's licence text. Without that file no
# licence has been chosen, and nothing names one.

# Reads licence_file: sets <out_id> to its SPDX identifier and <out_text> to its text ("" both when
# there is no such file), and <out_error> to why the file cannot be used ("" when it can).
function(dunebolt_read_licence licence_file out_id out_text out_error)
  set(id "")
  set(text "")
  set(error "")
  if(EXISTS "${licence_file}")
    file(READ "${licence_file}" text)
    if(text MATCHES "SPDX-License-Identifier:[ \t]*([^\n]*)")
      string(STRIP "${CMAKE_MATCH_1}" id)
    endif()
    if(id STREQUAL "")
      set(error "${licence_file} names no licence: add a line \"SPDX-License-Identifier: <id>\" to it")
    elseif(NOT id MATCHES "^[-A-Za-z0-9.+() ]+$")
      set(error "${licence_file}: \"${id}\" is no SPDX licence identifier or expression")
    endif()
  endif()
  set(${out_id} "${id}" PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
  set(${out_error} "${error}" PARENT_SCOPE)
endfunction()

# Sets <out> to a Debian copyright file in the machine-readable format 1.0 for the whole source tree:
# its licence is licence_id with licence_text (from dunebolt_read_licence), or, when licence_id is
# empty, "not yet chosen". homepage may be empty.
function(dunebolt_copyright_file out licence_id licence_text maintainer homepage years)
  string(CONCAT text "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                "Upstream-Name: Dunebolt\nUpstream-Contact: ${maintainer}\n")
  if(NOT homepage STREQUAL "")
    string(APPEND text "Source: ${homepage}\n")
  endif()
  if(licence_id STREQUAL "")
    set(licence "not yet chosen")
    string(CONCAT licence_text "No licence has been chosen for Dunebolt yet. Once one is, the sources "
                  "carry it\nin a LICENSE file, and this file names it and gives its text.\n")
  else()
    set(licence "${licence_id}")
  endif()
  # A field's further lines start with a space, and an empty line is written as a lone full stop.
  string(REGEX REPLACE "[ \t\r]+\n" "\n" body "${licence_text}\n")
  string(REGEX REPLACE "^\n+" "" body "${body}")
  string(REGEX REPLACE "\n+$" "" body "${body}")
  string(REPLACE "\n" "\n " body " ${body}")
  string(FIND "${body}" "\n \n" blank)
  while(blank GREATER_EQUAL 0)
    string(REPLACE "\n \n" "\n .\n" body "${body}")
    string(FIND "${body}" "\n \n" blank)
  endwhile()
  string(APPEND text "\nFiles: *\nCopyright: ${years} The Dunebolt developers\nLicense: ${licence}\n${body}\n")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
