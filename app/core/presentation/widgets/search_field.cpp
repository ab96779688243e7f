/*
 * Debounces edits into calls of the callback: typing restarts a one-shot timer, and its timeout
 * hands over the text if it differs from the last one reported.
 */
#include "core/presentation/widgets/search_field.h"

#include "core/common/localization/localization.h"

#include <QtCore/QTimer>

SearchField::SearchField(std::function<void(const QString &)> onChanged, QWidget *parent)
    : QLineEdit(parent)
    , m_onChanged(std::move(onChanged))
    , m_timer(new QTimer(this))
{
    setPlaceholderText(translate(QStringLiteral("search_title")));
    setAccessibleName(placeholderText());
    setClearButtonEnabled(true);
    m_timer->setSingleShot(true);
    m_timer->setInterval(reportDelayMs);
    const auto report = [this] {
        // The immediate path can run while a timeout is pending, so that timeout is dropped.
        m_timer->stop();
        if (text() == m_reported)
            return;
        m_reported = text();
        if (m_onChanged)
            m_onChanged(m_reported);
    };
    connect(m_timer, &QTimer::timeout, this, report);
    // Typing waits for a pause; the clear button (the only edit that empties the field at once
    // without a keystroke) reports straight away.
    connect(this, &QLineEdit::textEdited, this, [this] { m_timer->start(); });
    // Deleting the last character also lands here; nothing is sent if the last report was already
    // empty.
    connect(this, &QLineEdit::textChanged, this, [this, report](const QString &value) {
        if (value.isEmpty() && !m_reported.isEmpty())
            report();
    });
}

void SearchField::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    // Runs on each show, not just the first.
    setFocus(Qt::OtherFocusReason);
}
