/*
 * Copies the code to the clipboard and flips a flag that buttonLabel turns into its text, emitting
 * changed on both edges.
 */
#include "core/presentation/widgets/code_field.h"

#include "core/common/localization/localization.h"

#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

CodeField::CodeField(QString language, QString code, QObject *parent)
    : QObject(parent)
    , m_language(std::move(language))
    , m_code(std::move(code))
{ }

QString CodeField::buttonLabel() const
{
    return translate(m_copied ? QStringLiteral("ai.copied") : QStringLiteral("action_copy"));
}

void CodeField::copy()
{
    QGuiApplication::clipboard()->setText(m_code);
    m_copied = true;
    Q_EMIT changed();
    // With this as context, the timer is dropped if the field is destroyed first.
    QTimer::singleShot(copiedMs, this, [this] {
        m_copied = false;
        Q_EMIT changed();
    });
}
