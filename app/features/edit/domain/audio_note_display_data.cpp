#include "features/edit/domain/audio_note_display_data.h"

#include "features/shared/timer/timing_formatter.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

QString AudioNoteDisplayData::durationString() const
{
    return TimingFormatter().format(duration);
}

QVariantMap AudioNoteDisplayData::toMap() const
{
    return { { QStringLiteral("title"), title }, { QStringLiteral("duration"), duration } };
}

QByteArray AudioNoteDisplayData::toJson() const
{
    // A QJsonObject would write its members sorted ("duration" first); the members are written in
    // their documented order here, the title escaped by the JSON writer.
    QByteArray quotedTitle = QJsonDocument(QJsonArray { title }).toJson(QJsonDocument::Compact);
    quotedTitle = quotedTitle.mid(1, quotedTitle.size() - 2);
    return QByteArrayLiteral("{\"title\":") + quotedTitle + QByteArrayLiteral(",\"duration\":") +
        QByteArray::number(duration) + '}';
}
