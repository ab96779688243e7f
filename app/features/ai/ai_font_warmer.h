#pragma once

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtGui/QFont>

// Loads the typefaces of the assistant's screens, and the icons of the answers' code cards, on the
// UI thread ahead of their first use, one per turn of the event loop: a conversation's answers are
// laid out on a worker, so the UI thread would otherwise load each face, draw its first glyphs and
// read the icons in the middle of the first paint.
class AiFontWarmer : public QObject
{
    Q_OBJECT

public:
    // Starts warming once per process; later calls do nothing.
    static void schedule();
    // Whether the warming has run to its end.
    static bool isDone();
    // The faces warmed: those of answers (text, emphasis, code) and of the screens' captions.
    static QList<QFont> fonts();

private:
    AiFontWarmer();
    void warmNext();

    QList<QFont> m_fonts;
    bool m_iconsWarmed = false;
    QTimer m_timer;
};
