#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

// The state of one code block of the markdown viewer: its language and code, and whether it was
// just copied. A copy puts the code on the clipboard and shows "copied" for two seconds; every copy
// starts its own two seconds, and the first to end clears the flag.
class CodeField : public QObject
{
    Q_OBJECT

public:
    static constexpr int copiedMs = 2000;

    CodeField(QString language, QString code, QObject *parent = nullptr);

    const QString &language() const { return m_language; }
    const QString &code() const { return m_code; }
    bool isCopied() const { return m_copied; }
    // The label of the copy button.
    QString buttonLabel() const;

    void copy();

Q_SIGNALS:
    void changed();

private:
    QString m_language;
    QString m_code;
    bool m_copied = false;
};
