#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// An audio note attached to a task, as the task editor shows it.
struct AudioNoteDisplayData
{
    QString title;
    int duration = 0; // whole seconds

    // "hh:mm:ss", two digits at least for each part.
    QString durationString() const;
    // {"title": title, "duration": duration}.
    QVariantMap toMap() const;
    // The map as compact JSON text with "title" first and "duration" second.
    QByteArray toJson() const;

    friend bool operator==(const AudioNoteDisplayData &, const AudioNoteDisplayData &) = default;
};
