#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <optional>

struct RouteMatch;

// What the PDF preview routes hand their screen: the list type's name and the remaining
// parameter values in path order ([selectedDate], [projectUuid], [contextUuid], none, or
// [selectedDate, timeTrackerType]).
struct PdfRouteArguments
{
    QString pdfListType;
    QStringList arguments;

    static PdfRouteArguments from(const RouteMatch &match);
};

// What the assistant's dialog route hands its screen, read from the JSON object of its parameter:
// the stored dialog to open and a question to ask at once. A value of the wrong kind, or text that
// is not a JSON object, gives nothing for that value.
struct AiDialogRouteArguments
{
    std::optional<qint64> id;
    std::optional<QString> initialRequestString;

    static AiDialogRouteArguments from(const RouteMatch &match);
    // The parameter text for a dialog location: {"id":n} as it is; {"initialRequestString":...}
    // percent-encoded as one URI component (every character but letters, digits and -_.!~*'()).
    static QString encode(std::optional<qint64> id, std::optional<QString> initialRequestString);
    // "/ai_dialog/" followed by the parameter text, which the router reads back decoded once.
    static QString location(std::optional<qint64> id, std::optional<QString> initialRequestString);
};
