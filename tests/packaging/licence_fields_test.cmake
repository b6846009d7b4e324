# The licence fields of the copyright file and the software-centre metadata, read from a LICENSE
# file that is missing, names its licence, or does not (cmake -P, with LICENCE_MODULE and WORK_DIR).
include("${LICENCE_MODULE}")

function(expect what actual expected)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${what}:\n--- got\n${actual}\n--- expected\n${expected}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(maintainer "The Dunebolt developers <dev@example.org>")
set(header "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
           "Upstream-Name: Dunebolt\nUpstream-Contact: ${maintainer}\n")
string(CONCAT header ${header})

# No LICENSE: no licence is named anywhere, and the copyright file says none is chosen.
dunebolt_read_licence("${WORK_DIR}/LICENSE" id text error)
expect("no file: id" "${id}" "")
expect("no file: error" "${error}" "")
dunebolt_copyright_file(copyright "${id}" "${text}" "${maintainer}" "" "2026")
expect("no file: copyright" "${copyright}" "${header}
Files: *
Copyright: 2026 The Dunebolt developers
License: not yet chosen
 No licence has been chosen for Dunebolt yet. Once one is, the sources carry it
 in a LICENSE file, and this file names it and gives its text.
")

# A LICENSE naming its licence: its id, and its whole text as the field's further lines, empty
# lines (however many, with spaces or not) as full stops; the homepage as the source.
file(WRITE "${WORK_DIR}/LICENSE" "\nSPDX-License-Identifier:  MIT OR Apache-2.0 \n\nPermission is granted;\n\n  \n\n  indented \${not_a_variable} @NOT_ONE@  \nlast")
dunebolt_read_licence("${WORK_DIR}/LICENSE" id text error)
expect("named: id" "${id}" "MIT OR Apache-2.0")
expect("named: error" "${error}" "")
dunebolt_copyright_file(copyright "${id}" "${text}" "${maintainer}" "https://dunebolt.org" "2026")
expect("named: copyright" "${copyright}" "${header}Source: https://dunebolt.org

Files: *
Copyright: 2026 The Dunebolt developers
License: MIT OR Apache-2.0
 SPDX-License-Identifier:  MIT OR Apache-2.0
 .
 Permission is granted;
 .
 .
 .
   indented \${not_a_variable} @NOT_ONE@
 last
")

# A LICENSE that names no licence, or something that is no identifier, is refused.
foreach(content "Permission is granted.\n" "SPDX-License-Identifier: \nPermission.\n"
                "SPDX-License-Identifier: MIT; rm -rf /\n")
  file(WRITE "${WORK_DIR}/LICENSE" "${content}")
  dunebolt_read_licence("${WORK_DIR}/LICENSE" id text error)
  if(error STREQUAL "")
    message(SEND_ERROR "no error for a LICENSE of \"${content}\" (id \"${id}\")")
  endif()
endforeach()
