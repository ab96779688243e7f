#pragma once

#include "features/pdf/pdf_document_data.h"

#include <QtGui/QColor>

// How one task or project row is drawn: the status glyph and the colours of its parts.
struct PdfRowStyle
{
    QChar statusGlyph;
    QColor statusColor;
    QColor textColor; // title, dates, parent, contexts' texts, memo, checklist texts
    QColor checklistIconColor;
    QColor favoriteIconColor;
    QColor favoriteTextColor;
    bool done = false;

    bool operator==(const PdfRowStyle &) const = default;
};

// Lays a list out as an A4 PDF document: HTML built on the calling thread (it reads the
// translations), then laid out and written to PDF bytes, which may run on any thread.
namespace PdfDocumentBuilder {

inline const QColor black { 0x00, 0x00, 0x00 };
inline const QColor doneColor { 0xD8, 0xD8, 0xD8 };
inline const QColor regularColor { 0x8E, 0x8E, 0x93 };
inline const QColor accentColor { 0x66, 0xA1, 0xFF };
inline const QColor dueTodayColor { 0x61, 0xDC, 0x01 };
inline const QColor overdueColor { 0xFF, 0x2D, 0x55 };
inline const QColor favoriteColor { 0xFF, 0xAB, 0x40 };

PdfRowStyle rowStyle(const ListItemInfo &row);
// The icon colour of a context line of a row that is not done.
QColor contextColor(const QString &uuid);

QString html(const PdfDocumentData &data, const PdfAssets &assets);
// A4 with 2 cm margins, fonts embedded. Throws QVException when the document cannot be written.
QByteArray render(const QString &html, const PdfAssets &assets);

} // namespace PdfDocumentBuilder
