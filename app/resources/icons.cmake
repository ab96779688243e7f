# The application's icon font QuorvelIcons, built at build time from the icon font that the system
# package fonts-materialdesignicons-webfont installs (see tools/install-deps), and embedded with its
# licence as the Qt resources ":/fonts/QuorvelIcons.ttf" and ":/fonts/QuorvelIcons-LICENSE.txt".

set(QV_ICON_SOURCE_FONT
  /usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf)
set(QV_ICON_SOURCE_NAMES /usr/share/fonts-materialdesignicons-webfont/scss/_variables.scss)
set(QV_ICON_SOURCE_LICENSE /usr/share/doc/fonts-materialdesignicons-webfont/copyright)
set(QV_ICON_GLYPHS ${CMAKE_CURRENT_SOURCE_DIR}/resources/fonts/quorvel_icons_glyphs.txt)
set(QV_ICON_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/resources/fonts/build_icon_font.py)
set(QV_ICON_DIR ${CMAKE_CURRENT_BINARY_DIR}/quorvel_icons)

foreach(_input IN ITEMS ${QV_ICON_SOURCE_FONT} ${QV_ICON_SOURCE_NAMES} ${QV_ICON_SOURCE_LICENSE})
  if(NOT EXISTS ${_input})
    message(FATAL_ERROR "${_input} is missing: install fonts-materialdesignicons-webfont (tools/install-deps)")
  endif()
endforeach()

# The distribution's interpreter, which has the packaged fontTools module.
find_program(QV_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND ${QV_FONT_PYTHON} -c "import fontTools" RESULT_VARIABLE _fonttools_missing
                OUTPUT_QUIET ERROR_QUIET)
if(_fonttools_missing)
  message(FATAL_ERROR "${QV_FONT_PYTHON} cannot import fontTools: install python3-fonttools (tools/install-deps)")
endif()

file(MAKE_DIRECTORY ${QV_ICON_DIR})
add_custom_command(
  OUTPUT ${QV_ICON_DIR}/QuorvelIcons.ttf
  COMMAND ${QV_FONT_PYTHON} ${QV_ICON_SCRIPT} ${QV_ICON_SOURCE_FONT} ${QV_ICON_SOURCE_NAMES} ${QV_ICON_GLYPHS}
          ${QV_ICON_DIR}/QuorvelIcons.ttf
  DEPENDS ${QV_ICON_SCRIPT} ${QV_ICON_GLYPHS} ${QV_ICON_SOURCE_FONT} ${QV_ICON_SOURCE_NAMES}
  COMMENT "Building the icon font QuorvelIcons"
  VERBATIM)
add_custom_command(
  OUTPUT ${QV_ICON_DIR}/QuorvelIcons-LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${QV_ICON_SOURCE_LICENSE} ${QV_ICON_DIR}/QuorvelIcons-LICENSE.txt
  DEPENDS ${QV_ICON_SOURCE_LICENSE}
  VERBATIM)

file(WRITE ${QV_ICON_DIR}/quorvel_icons.qrc.in
  "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/fonts\">\n"
  "    <file>QuorvelIcons.ttf</file>\n    <file>QuorvelIcons-LICENSE.txt</file>\n"
  "  </qresource>\n</RCC>\n")
configure_file(${QV_ICON_DIR}/quorvel_icons.qrc.in ${QV_ICON_DIR}/quorvel_icons.qrc COPYONLY)
qt_add_resources(QV_ICON_FONT_SOURCES ${QV_ICON_DIR}/quorvel_icons.qrc)
target_sources(qv_uikit PRIVATE ${QV_ICON_FONT_SOURCES})
