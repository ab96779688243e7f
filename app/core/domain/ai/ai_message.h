#pragma once

#include <QtCore/QString>

// One message of a conversation with the answer service: role "system", "user" or "assistant".
struct AiMessage
{
    QString role;
    QString content;

    static AiMessage user(QString content) { return { QStringLiteral("user"), std::move(content) }; }
    static AiMessage assistant(QString content)
    {
        return { QStringLiteral("assistant"), std::move(content) };
    }

    bool operator==(const AiMessage &other) const = default;
};
