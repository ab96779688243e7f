/*
 * Builds the page frame: a fixed-width column with a stretch to its right, holding the title, a
 * gap and an empty layout that the page fills through rows().
 */
#include "features/auth/auth_page_column.h"

#include "core/presentation/widgets/shrinking_label.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

AuthPageColumn::AuthPageColumn(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout)
{
    auto *column = new QWidget(this);
    // The inset of 24 on both sides leaves 438 - 48 = 390 for the rows.
    column->setFixedWidth(width);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(24, 24, 24, 24);
    columnLayout->setSpacing(0);
    auto *titleLabel = new ShrinkingLabel(title, TextStyle { .size = 32, .weight = 700 }, 12, column);
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columnLayout->addWidget(titleLabel);
    columnLayout->addSpacing(32);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    columnLayout->addLayout(m_rows);
    // Takes the spare height, so the rows stay packed under the title.
    columnLayout->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(column);
    layout->addStretch(1);
}
