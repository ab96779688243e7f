#pragma once

#include "core/domain/model/checklist_item_data.h"
#include "core/presentation/widgets/task_card/wrapped_text_measure.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <functional>

class ChecklistListView;
class QPainter;
class QPushButton;
class QVBoxLayout;
class TapArea;

// One checklist row's look: the check mark glyph and the title beside it, wrapping, both aligned
// at the top. Painted in one view: a long checklist must not cost the card its first frame.
class ChecklistRowView : public QWidget
{
    Q_OBJECT

public:
    ChecklistRowView(QChar mark, QString title, QWidget *parent = nullptr);

    QChar mark() const { return m_mark; }
    const QString &title() const { return m_title; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // A row's height at `width`, and its painting in `area`, for lists that paint their rows.
    static int rowHeight(const QFont &font, const QString &title, int width);
    static void paintRow(QPainter &painter, const QRect &area, QChar mark, const QString &title,
                         const QFont &font, const QColor &textColor);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QRect textRect(int width);
    static int heightOf(int textHeight, const QFont &font);

    QChar m_mark;
    QString m_title;
    // Layouts ask for the same widths many times while they settle.
    mutable WrappedTextMeasure m_measure;
};

// The checklist of the card: one tap row per item (its check mark glyph and title), then the
// button that opens the checklist page. A tap on a row hands over that item's uuid; without an
// edit action the button shows disabled. The rows past the first `kRowsInFirstTurn`, below the
// card's first screen, are built in a later turn of the event loop, so that a long checklist does
// not cost the card its first frame. A checklist of more than `kMostRowWidgets` items (one received
// through sync can hold any number) shows in one ChecklistListView instead, in the same order.
class TaskChecklistsSection : public QWidget
{
    Q_OBJECT

public:
    static constexpr char16_t kCheckedGlyph = 0xE84A;
    static constexpr char16_t kUncheckedGlyph = 0xE84B;
    static constexpr int kMarkSize = 20;
    static constexpr int kRowsInFirstTurn = 24;
    static constexpr int kMostRowWidgets = 200;
    // The check marks keep this grey in both themes.
    static QColor markColor();

    TaskChecklistsSection(const QList<ChecklistItemData> &items,
                          std::function<void(QString itemUuid)> onToggle, std::function<void()> onEdit,
                          QWidget *parent = nullptr);

    // The rows built so far; all of them once the later turn has run. None for a long checklist.
    QList<TapArea *> rows() const { return m_rows; }
    // The list of a long checklist; none for a short one.
    ChecklistListView *list() const { return m_list; }
    QPushButton *editButton() const { return m_edit; }

private:
    void addRows(const QList<ChecklistItemData> &items);

    std::function<void(QString)> m_onToggle;
    QVBoxLayout *m_rowsLayout;
    QList<TapArea *> m_rows;
    ChecklistListView *m_list = nullptr;
    QPushButton *m_edit;
};
