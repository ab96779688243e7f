#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// An answer of the service: markdown that may hold citation markers ("[1]") and the cited
// addresses in the order the service gave them.
struct AiResponse
{
    QString content;
    QStringList citations;

    bool operator==(const AiResponse &other) const = default;
};
