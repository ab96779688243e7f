/*
 * Shows one time of day in an embedded hour and minute editor and passes edits on as full
 * date-times. Incoming values either rebuild the editor, when the day differs, or update it in
 * place. Outgoing edits go through `report`, which parks an incomplete entry in `m_held` until a
 * box signals that its entry is finished. Both directions meet in `m_held` and `awaitsDigit`, so a
 * half-typed value is neither overwritten nor sent early.
 */
#include "features/edit/task/time_display_item.h"

#include "core/presentation/desktop/d_time_editor.h"
#include "core/presentation/desktop/time_editor_box.h"
#include "features/shared/edit/border_container.h"
#include "features/shared/edit/edit_item_container.h"
#include "features/shared/edit/elided_label.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>

namespace {
QDateTime startOfDay(const QDateTime &dateTime)
{
    return QDateTime(dateTime.date(), QTime(0, 0), dateTime.timeSpec());
}
} // namespace

TimeDisplayItem::TimeDisplayItem(const QString &label, const QDateTime &dateTime, bool use24HourFormat,
                                 QWidget *parent)
    : QWidget(parent)
    , m_use24HourFormat(use24HourFormat)
    , m_label(new ElidedLabel(label, TextStyle { .size = 15, .weight = 500 }))
{
    auto *content = new QWidget;
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(16);
    m_row->addWidget(m_label, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BorderContainer(new EditItemContainer(content, true, false)));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    makeEditor(dateTime);
}

QString TimeDisplayItem::label() const
{
    return m_label->text();
}

void TimeDisplayItem::setDateTime(const QDateTime &dateTime)
{
    if (startOfDay(dateTime) != m_day) {
        // Dropped before the rebuild, because the finish handlers read `m_held` and would
        // otherwise report a time on the previous day.
        m_held.reset();
        makeEditor(dateTime);
        return;
    }
    // A typed value still held back is not overwritten with the one it is about to replace.
    if (awaitsDigit())
        return;
    // Only hour and minute count: 09:30:15 against 09:30:40 leaves the editor untouched.
    const QTime shown = m_editor->time().time();
    const QTime held = dateTime.time();
    if (shown.hour() != held.hour() || shown.minute() != held.minute())
        m_editor->setTime(dateTime);
}

void TimeDisplayItem::finishTyping()
{
    if (!m_editor)
        return;
    m_editor->hourBox()->finishEntry();
    m_editor->minuteBox()->finishEntry();
}

bool TimeDisplayItem::awaitsDigit() const
{
    return m_editor && (m_editor->hourBox()->awaitsDigit() || m_editor->minuteBox()->awaitsDigit());
}

void TimeDisplayItem::report(const QDateTime &dateTime)
{
    if (awaitsDigit()) {
        m_held = dateTime;
        return;
    }
    // A complete value replaces the parked one, so a later `entryFinished` has nothing left to
    // report twice.
    m_held.reset();
    Q_EMIT timeChanged(dateTime);
}

void TimeDisplayItem::makeEditor(const QDateTime &dateTime)
{
    m_day = startOfDay(dateTime);
    // Read before the old editor is hidden, since hiding a focused widget moves the focus on.
    const bool hadFocus = m_editor && m_editor->isAncestorOf(focusWidget());
    if (m_editor) {
        m_row->removeWidget(m_editor);
        m_editor->hide();
        // Deletion is deferred because a `timeChanged` handler may call `setDateTime` while this
        // editor's own callback is still running.
        m_editor->deleteLater();
    }
    QPointer<TimeDisplayItem> self(this);
    m_editor = new DTimeEditor(dateTime, m_use24HourFormat, [self](const QDateTime &changed) {
        if (!self)
            return;
        QDateTime value = changed;
        value.setTime(QTime(changed.time().hour(), changed.time().minute(), changed.time().second()));
        self->report(value);
    });
    for (TimeEditorBox *box : { m_editor->hourBox(), m_editor->minuteBox() }) {
        connect(box, &TimeEditorBox::entryFinished, this, [this] {
            if (m_held && !awaitsDigit()) {
                // Copied and cleared before the signal, so a handler that calls back into this row
                // finds no stale held value.
                const QDateTime held = *m_held;
                m_held.reset();
                Q_EMIT timeChanged(held);
            }
        });
    }
    m_editor->setAccessibleName(m_label->text());
    m_row->addWidget(m_editor);
    if (hadFocus)
        m_editor->setFocus();
}
