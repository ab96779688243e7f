# The text fonts of the PDF export, OpenSans regular and bold, copied at build time from the system
# package fonts-open-sans (see tools/install-deps) and embedded with its licence as the Qt resources
# ":/fonts/OpenSans-Regular.ttf", ":/fonts/OpenSans-Bold.ttf" and ":/fonts/OpenSans-LICENSE.txt".

set(QV_OPEN_SANS_DIR /usr/share/fonts/truetype/open-sans)
set(QV_OPEN_SANS_LICENSE /usr/share/doc/fonts-open-sans/copyright)
set(QV_PDF_FONT_DIR ${CMAKE_CURRENT_BINARY_DIR}/pdf_fonts)

foreach(_input IN ITEMS ${QV_OPEN_SANS_DIR}/OpenSans-Regular.ttf ${QV_OPEN_SANS_DIR}/OpenSans-Bold.ttf
                        ${QV_OPEN_SANS_LICENSE})
  if(NOT EXISTS ${_input})
    message(FATAL_ERROR "${_input} is missing: install fonts-open-sans (tools/install-deps)")
  endif()
endforeach()

file(MAKE_DIRECTORY ${QV_PDF_FONT_DIR})
configure_file(${QV_OPEN_SANS_DIR}/OpenSans-Regular.ttf ${QV_PDF_FONT_DIR}/OpenSans-Regular.ttf COPYONLY)
configure_file(${QV_OPEN_SANS_DIR}/OpenSans-Bold.ttf ${QV_PDF_FONT_DIR}/OpenSans-Bold.ttf COPYONLY)
configure_file(${QV_OPEN_SANS_LICENSE} ${QV_PDF_FONT_DIR}/OpenSans-LICENSE.txt COPYONLY)
file(WRITE ${QV_PDF_FONT_DIR}/pdf_fonts.qrc.in
  "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/fonts\">\n"
  "    <file>OpenSans-Regular.ttf</file>\n    <file>OpenSans-Bold.ttf</file>\n"
  "    <file>OpenSans-LICENSE.txt</file>\n  </qresource>\n</RCC>\n")
configure_file(${QV_PDF_FONT_DIR}/pdf_fonts.qrc.in ${QV_PDF_FONT_DIR}/pdf_fonts.qrc COPYONLY)
qt_add_resources(QV_PDF_FONT_SOURCES ${QV_PDF_FONT_DIR}/pdf_fonts.qrc)
target_sources(qv_uikit PRIVATE ${QV_PDF_FONT_SOURCES})
