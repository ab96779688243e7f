/*
 * Resolves the route's list name to a list type and builds the body widget from it; an unknown
 * name ends as the project list.
 */
#include "features/pdf/pdf_export_screen.h"

PdfExportScreen::PdfExportScreen(QString pdfListType, QStringList arguments, PdfExportBody::Generate generate,
                                 QWidget *parent)
    : DesktopRoundedAppScreen(parent)
    , pdfListType(std::move(pdfListType))
    , arguments(std::move(arguments))
    , m_generate(std::move(generate))
{ }

QWidget *PdfExportScreen::buildContent()
{
    return new PdfExportBody(PdfListTypes::fromRouteName(pdfListType), arguments, m_generate);
}
