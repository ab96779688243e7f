#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

// One context chip of a widget row.
struct WLIContextData
{
    QString uuid;
    QString title;
    bool isColored = false;

    // {"uuid", "title", "isColored"} in that order.
    QString toJson() const;
};

// One row of a home-screen widget list, handed to the widget as JSON. Folder and context rows
// leave every date, state and parent field null; "iconId" is always null.
struct WidgetListItemData
{
    QString uuid;
    QString title;
    bool hasMemo = false;
    int objectType = 0; // the QVObjectType code
    std::optional<QString> parentUuid;
    std::optional<QString> parentTitle;
    std::optional<QString> datesTitle;
    std::optional<QString> childCountTitle;
    std::optional<bool> isComplete;
    bool isFavorite = false;
    std::optional<bool> isOverdue;
    std::optional<bool> isAlsoAvailable;
    std::optional<bool> isRecurrent;
    std::optional<bool> hasReminders;
    QList<WLIContextData> contexts;

    // The keys in the widgets' order: uuid, title, hasMemo, objectType, parentUuid, parentTitle,
    // datesTitle, childCountTitle, iconId, isComplete, isFavorite, isOverdue, isAlsoAvailable,
    // isRecurrent, hasReminders, contexts.
    QString toJson() const;
    static QString listToJson(const QList<WidgetListItemData> &rows);
};
