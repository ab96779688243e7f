#pragma once

#include <QtCore/QChar>
#include <QtCore/QString>
#include <QtGui/QIcon>

class QWidget;

// One tab of an editor: the tile's title and icon, the page, and whether the editor opens on it.
// The icon is a glyph of the application's icon font or, when the glyph is null, a single-colour
// icon. The frame takes ownership of the page.
struct EditTab
{
    QString title;
    QChar glyph;
    QIcon icon;
    QWidget *content = nullptr;
    bool openAtStart = false;
};
