#pragma once

#include "core/domain/model/repetition.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class TapArea;

// One entry of the kind dialog: its title key and its kind (none for "dont_repeat").
struct TypeItem
{
    QString title;
    std::optional<RepetitionType> type;

    // The seven entries in their fixed order.
    static const QList<TypeItem> &all();
};

// The choice of the recurrence kind: the title "choose_repetition" over the seven entries, the
// current kind's entry in the accent colour. A tap on an entry (or Enter on the focused one; Up and
// Down move between entries) calls the callback with its kind, also when it is the current kind,
// and then closes the dialog.
class TypeSelectionDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int width = 350;
    static constexpr int entryHeight = 40;

    TypeSelectionDialog(std::optional<RepetitionType> current,
                        std::function<void(std::optional<RepetitionType>)> onSelected,
                        QWidget *parent = nullptr);

    QList<TapArea *> entries() const { return m_entries; }
    // The entry written in the accent colour.
    int highlightedIndex() const { return m_highlighted; }
    // The entry that takes the focus when the dialog opens.
    TapArea *initialEntry() const { return m_entries.value(m_highlighted); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose(int index);

    std::function<void(std::optional<RepetitionType>)> m_onSelected;
    QList<TapArea *> m_entries;
    int m_highlighted = 0;
    bool m_chosen = false;
};

// Shows the kind dialog over `context`'s window with the common dialog animation; a click beside it
// closes it without a choice. Completes when it closes.
QCoro::Task<> showTypeDialog(QWidget *context, std::optional<RepetitionType> current,
                             std::function<void(std::optional<RepetitionType>)> onSelected);
