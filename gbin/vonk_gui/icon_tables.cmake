# Makes the two sources of the built-in icon tables from the icon list:
#
#   cmake -DLIST=icons.txt -DGENERAL=out.cpp -DNODES=out.cpp
#         -DICONGEN=prog -DICON2C=prog -DWORK=dir -DSYMBOLFONT=font.ttf
#         -DTEXTFONT=font.ttf -P icon_tables.cmake
#
# For each icon of the list, icongen draws its picture under WORK from the
# line's drawing words (glyphs of SYMBOLFONT, labels in TEXTFONT) and
# icon2c appends that picture's source to the table it belongs to ("Nodes/"
# icons to NODES, the others to GENERAL). Each source ends with a check of
# every generated size against the list and with the table: one row per
# icon (name, width, height, data) in the list's order, then a null row.
# A source is replaced only once it is complete.
cmake_minimum_required(VERSION 3.25)
foreach(var LIST GENERAL NODES ICONGEN ICON2C WORK SYMBOLFONT TEXTFONT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "icon_tables.cmake: ${var} is not set")
  endif()
  # icon2c runs in WORK: every path is made absolute first.
  get_filename_component(${var} ${${var}} ABSOLUTE)
endforeach()

file(STRINGS ${LIST} lines REGEX "^[^#]")
set(previous "")
set(general_rows "")
set(node_rows "")
set(general_checks "")
set(node_checks "")
file(MAKE_DIRECTORY ${WORK})
foreach(out IN ITEMS GENERAL NODES)
  file(WRITE ${${out}}.part
    "// Built-in icons made by icon2c from the icon list; generated, not edited.\n"
    "#include \"ICON_TableRow.h\"\n\n")
endforeach()

foreach(line IN LISTS lines)
  string(REGEX MATCH "^([^ ]+) ([0-9]+) ([0-9]+)( +[^ ].*)$" matched "${line}")
  if(NOT matched)
    message(FATAL_ERROR "${LIST}: bad line '${line}' (name width height drawing...)")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(width ${CMAKE_MATCH_2})
  set(height ${CMAKE_MATCH_3})
  separate_arguments(drawing UNIX_COMMAND "${CMAKE_MATCH_4}")
  # The rows must be in byte order of the names, each name once.
  if(NOT previous STREQUAL "" AND NOT previous STRLESS name)
    message(FATAL_ERROR "${LIST}: '${name}' is not after '${previous}' in byte order")
  endif()
  set(previous ${name})

  # icon2c's macro prefix: the name up to its last ".", with ".", "/" and
  # "\" made "_".
  string(FIND "${name}" "." dot REVERSE)
  if(dot GREATER -1)
    string(SUBSTRING "${name}" 0 ${dot} prefix)
  else()
    set(prefix "${name}")
  endif()
  string(REGEX REPLACE "[./\\]" "_" prefix "${prefix}")

  if(name MATCHES "^Nodes/")
    set(out NODES)
  else()
    set(out GENERAL)
  endif()

  set(picture ${WORK}/${name})
  get_filename_component(folder ${picture} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${ICONGEN} ${picture} ${width} ${height} ${name}
    ${SYMBOLFONT} ${TEXTFONT} ${drawing}
    RESULT_VARIABLE status ERROR_VARIABLE said)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${LIST}: icongen failed for '${name}': ${said}")
  endif()
  # Run in WORK, so that the source names each picture by its icon name.
  execute_process(COMMAND ${ICON2C} ${name} ${name} ${${out}}.part
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE said)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "icon2c failed for '${name}': ${said}")
  endif()

  string(APPEND ${out}_checks
    "static_assert(${prefix}_SIZEX == ${width} && ${prefix}_SIZEY == ${height},\n"
    "              \"${name}: the generated size differs from ${width} x ${height} of the list\");\n")
  string(APPEND ${out}_rows
    "    { \"${name}\", ${prefix}_SIZEX, ${prefix}_SIZEY, ${prefix}_data },\n")
endforeach()

foreach(out IN ITEMS GENERAL NODES)
  if(out STREQUAL "GENERAL")
    set(table ICONdefaultTable)
  else()
    set(table ICONnodeTable)
  endif()
  file(APPEND ${${out}}.part
    "${${out}_checks}\n"
    "extern const ICON_TableRow ${table}[] = {\n"
    "${${out}_rows}"
    "    { nullptr, 0, 0, nullptr }\n"
    "};\n")
  file(RENAME ${${out}}.part ${${out}})
endforeach()
