#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"
#include "features/lists/priority_context/priority_type.h"

#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class PriorityMatrixCell;
class QAbstractButton;
class QLabel;

// The two-by-two matrix above the list of the priority matrix screen: a header row with the help
// button and the urgency labels, two rows of an importance label and two cells, and the hint
// under them while it is not hidden.
class PriorityMatrix : public QWidget
{
    Q_OBJECT

public:
    struct Handlers
    {
        std::function<void(PriorityType)> openCell;
        std::function<void(const ListItemRef &row, QString contextUuid)> dropOnCell;
        std::function<void()> hideHint;
        std::function<void()> openHelp;
    };

    explicit PriorityMatrix(Handlers handlers, QWidget *parent = nullptr);

    // A missing counter counts as 0; a cell whose context is not in `activeContexts` refuses drops.
    void setContent(const std::optional<QMap<QString, qint64>> &counters, const QSet<QString> &activeContexts,
                    bool isHiddenHint);

    PriorityMatrixCell *cell(PriorityType type) const;
    QWidget *hint() const { return m_hint; }
    QAbstractButton *hintCloseButton() const { return m_hintClose; }
    QAbstractButton *helpButton() const { return m_help; }

private:
    void applyTheme();

    QList<PriorityMatrixCell *> m_cells;
    QList<QLabel *> m_axisLabels;
    QList<QWidget *> m_verticalLabels;
    QWidget *m_hint;
    QLabel *m_hintText;
    QAbstractButton *m_hintClose;
    QAbstractButton *m_help;
};
