/*
 * Turns typing, clicks and clearing in a line edit into two signals: textReported() once typing
 * pauses, and tapped() for a click or an edit. They share a single-shot timer: an edit restarts
 * it, the clear handler leaves a pending report to it, and resetField() stops it.
 */
#include "internal/desktop/app_bar_search_field.h"

#include "core/common/localization/localization.h"
#include "core/presentation/desktop/desktop_style.h"
#include "core/presentation/theme/theme_holder.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

AppBarSearchField::AppBarSearchField(QWidget *parent)
    : QLineEdit(parent)
    , m_reportTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("AppBarSearchField"));
    setPlaceholderText(translate(QStringLiteral("search_title")));
    setAccessibleName(placeholderText());
    setClearButtonEnabled(true);
    setFrame(false);
    // Tab reaches the field too; typing there opens the search as a click does.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QLineEdit::textEdited, this, &AppBarSearchField::tapped);
    setFixedHeight(36);
    setFont(DesktopStyle::font(14));
    setTextMargins(10, 0, 4, 0);
    m_reportTimer->setSingleShot(true);
    m_reportTimer->setInterval(reportDelayMs);
    // Starting a running timer begins the wait again: edits at 0, 200 and 400 ms give one report
    // at about 900 ms, with the text read at that moment.
    connect(this, &QLineEdit::textEdited, m_reportTimer, qOverload<>(&QTimer::start));
    // The clear button empties the field without an edit: report that at once.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &value) {
        if (value.isEmpty() && !m_reportTimer->isActive() && hasFocus() && !m_resetting)
            Q_EMIT textReported(value);
    });
    connect(m_reportTimer, &QTimer::timeout, this, [this] { Q_EMIT textReported(text()); });
    ThemeHolder::follow(this, [this] { applyColors(); });
}

void AppBarSearchField::resetField()
{
    // Stopped first, or a report still due would arrive after the reset. The flag then covers
    // clear(), which emits textChanged() while the field may still have the focus.
    m_reportTimer->stop();
    // No signal blocker: the line edit's clear button follows the text through its own signal.
    m_resetting = true;
    clear();
    m_resetting = false;
    clearFocus();
}

void AppBarSearchField::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first, so the cursor is placed before a receiver of tapped() changes the
    // screen.
    QLineEdit::mousePressEvent(event);
    Q_EMIT tapped();
}

void AppBarSearchField::applyColors()
{
    QPalette palette = this->palette();
    // The line edit fills itself with Base; transparent lets the rounded background of
    // paintEvent() show through.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, DesktopStyle::text(this));
    QColor hint = DesktopStyle::idleForeground(this);
    palette.setColor(QPalette::PlaceholderText, hint);
    setPalette(palette);
}

void AppBarSearchField::paintEvent(QPaintEvent *event)
{
    {
        // The block ends this painter before the base class opens its own, since a widget can have
        // only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 12, 12);
        painter.fillPath(path, DesktopStyle::fieldBackground(this));
    }
    QLineEdit::paintEvent(event);
}

void AppBarSearchField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setPlaceholderText(translate(QStringLiteral("search_title")));
        setAccessibleName(placeholderText());
    }
    QLineEdit::changeEvent(event);
}
