#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;

// The sort dialog's content: the title and one row per mode, the current one in the accent colour
// with a check mark. The reset row passes the default mode and is never marked. A tap (or Enter on
// the focused row; the arrows move the focus) passes the row's mode on and closes the dialog.
class SortingDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int dialogWidth = 350;
    static constexpr int rowHeight = 48;

    SortingDialog(QVSortingType current, std::function<void(QVSortingType)> onChoice,
                  QWidget *parent = nullptr);

    // The rows' text keys and modes, in order.
    struct Row
    {
        const char *key;
        QVSortingType mode;
        bool isReset;
    };
    static const QList<Row> &rows();

    int rowCount() const { return int(m_rows.size()); }
    QWidget *rowView(int index) const { return m_rows.value(index); }
    // The index of the marked row, or -1.
    int markedRow() const;
    int focusedRow() const { return m_focused; }
    // Acts as a tap on the row.
    void choose(int index);

    // Shows the dialog over `context`'s window, closed by a tap beside it; completes when it closes.
    static QCoro::Task<> show(QWidget *context, QVSortingType current,
                              std::function<void(QVSortingType)> onChoice);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setFocusedRow(int index);

    QVSortingType m_current;
    std::function<void(QVSortingType)> m_onChoice;
    QList<QWidget *> m_rows;
    int m_marked = -1;
    int m_focused = 0;
    bool m_chosen = false;
};
