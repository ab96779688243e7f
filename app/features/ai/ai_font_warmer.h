#pragma once

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtGui/QFont>

// Loads the typefaces of the assistant's screens on the UI thread ahead of their first use, one
// per turn of the event loop: a conversation's answers are laid out on a worker, so the UI thread
// would otherwise load each face, and draw its first glyphs, in the middle of the first paint.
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
    QTimer m_timer;
};
