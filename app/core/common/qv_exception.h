#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <exception>

// Base of every exception class of the application. Each condition of the core has its own
// subclass; use cases translate them into the error enumeration of their screen.
class QVException : public std::exception
{
public:
    explicit QVException(QString message = {})
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    { }

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
