/*
 * Builds a column of tappable entries from one fixed list and hands the picked kind to a callback.
 * An entry's index ties everything together: its position in `TypeItem::all()`, its tap area in
 * `m_entries` and the argument of `choose`. The index of the current kind also decides where the
 * focus lands when the dialog is shown. Arrow keys are caught by an event filter on the entries,
 * and `choose` accepts a single pick before closing the surrounding route.
 */
#include "features/edit/task/type_selection_dialog.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/animated_dialog.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/rounded_dialog.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/shared/edit/elided_label.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

const QList<TypeItem> &TypeItem::all()
{
    // Built once on first use, so the reference returned stays valid and the order is the same for
    // the constructor and for `choose`.
    static const QList<TypeItem> items {
        { QStringLiteral("dont_repeat"), std::nullopt },
        { QStringLiteral("daily"), RepetitionType::daily },
        { QStringLiteral("weekly"), RepetitionType::weekly },
        { QStringLiteral("monthly"), RepetitionType::monthly },
        { QStringLiteral("yearly"), RepetitionType::yearly },
        { QStringLiteral("by_days_of_week"), RepetitionType::byDaysOfWeek },
        { QStringLiteral("last_day_of_month"), RepetitionType::lastDayOfMonth },
    };
    return items;
}

TypeSelectionDialog::TypeSelectionDialog(std::optional<RepetitionType> current,
                                         std::function<void(std::optional<RepetitionType>)> onSelected,
                                         QWidget *parent)
    : QWidget(parent)
    , m_onSelected(std::move(onSelected))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    auto *title = new QLabel(translate(QStringLiteral("choose_repetition")));
    title->setFont(ui::font(26, 700));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(24);

    const QList<TypeItem> &items = TypeItem::all();
    for (int index = 0; index < items.size(); ++index) {
        const TypeItem &item = items[index];
        // Two empty optionals compare equal, so a task without repetition marks "dont_repeat". If
        // no entry matched, `m_highlighted` would keep its default 0 and the first entry would
        // take the focus.
        const bool isCurrent = item.type == current;
        if (isCurrent)
            m_highlighted = index;
        const TextStyle style { .size = 16, .weight = isCurrent ? 600 : 400 };
        auto *label = new ElidedLabel(translate(item.title), style);
        // Only the current entry follows the theme, because its accent colour has to be looked up
        // again when the theme changes; `style` is captured by value as it goes out of scope with
        // this loop pass.
        if (isCurrent)
            ThemeHolder::follow(label, [label, style] {
                label->setTextStyle(style.withColor(ui::appColors(label).accentColor));
            });
        label->setFixedHeight(entryHeight);
        auto *area = new TapArea(label);
        area->setHitTestBehavior(HitTestBehavior::opaque);
        area->setOnTap([self = QPointer(this), index] {
            if (self)
                self->choose(index);
        });
        // The focused entry receives the key presses, not the dialog, so the dialog has to watch
        // each entry to move between them.
        area->installEventFilter(this);
        column->addWidget(area);
        m_entries.append(area);
    }

    auto *card = new RoundedDialog(width, content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    setFixedWidth(width);
}

void TypeSelectionDialog::choose(int index)
{
    if (m_chosen)
        return;
    // Set before the callback runs, so a second tap, for instance while the dialog is still
    // closing, cannot report another kind.
    m_chosen = true;
    if (m_onSelected)
        m_onSelected(TypeItem::all().value(index).type);
    // The callback has already run at this point; without a surrounding route the choice is still
    // reported and nothing is closed.
    if (OverlayRoute *route = OverlayRoute::of(this))
        route->close();
}

bool TypeSelectionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Gives -1 for a watched object that is not an entry, and such events fall through to the
        // base class.
        const int index = static_cast<int>(m_entries.indexOf(qobject_cast<TapArea *>(watched)));
        int step = 0;
        if (key->key() == Qt::Key_Down)
            step = 1;
        else if (key->key() == Qt::Key_Up)
            step = -1;
        if (index >= 0 && step != 0) {
            // Adding the size keeps the dividend from going negative and wraps at both ends: with
            // seven entries, Up on 0 gives (0 - 1 + 7) % 7 = 6 and Down on 6 gives (6 + 1 + 7) % 7
            // = 0.
            const int next = (index + step + static_cast<int>(m_entries.size())) % m_entries.size();
            m_entries[next]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TypeSelectionDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (TapArea *entry = initialEntry())
        entry->setFocus(Qt::TabFocusReason);
}

QCoro::Task<> showTypeDialog(QWidget *context, std::optional<RepetitionType> current,
                             std::function<void(std::optional<RepetitionType>)> onSelected)
{
    auto *dialog = new TypeSelectionDialog(current, std::move(onSelected));
    co_await showAnimatedDialog(context, dialog, true);
}
