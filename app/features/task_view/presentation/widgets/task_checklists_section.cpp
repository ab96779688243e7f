#include "features/task_view/presentation/widgets/task_checklists_section.h"

#include "core/common/localization/localization.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/task_card/task_section_container.h"
#include "core/presentation/widgets/task_card/task_view_section.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_icon.h"
#include "features/lists/common/glyph_view.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

QColor TaskChecklistsSection::markColor()
{
    return QColor(0xBD, 0xBD, 0xBD);
}

TaskChecklistsSection::TaskChecklistsSection(const QList<ChecklistItemData> &items,
                                             std::function<void(QString)> onToggle,
                                             std::function<void()> onEdit, QWidget *parent)
    : QWidget(parent)
    , m_edit(new QPushButton(glyphIcon(QChar(0xE857), ui::appColors().accentColor, 18),
                             translate(QStringLiteral("edit_action_title"))))
{
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (const ChecklistItemData &item : items) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(12);
        line->addWidget(
            new GlyphView(QChar(item.completed ? kCheckedGlyph : kUncheckedGlyph), kMarkSize, markColor()), 0,
            Qt::AlignTop);
        auto *title = new QLabel(item.title);
        title->setWordWrap(true);
        title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->addWidget(title, 1, Qt::AlignTop);
        auto *tap = new TapArea(row);
        tap->setObjectName(QStringLiteral("checklistRow"));
        tap->setHitTestBehavior(HitTestBehavior::opaque);
        tap->setAccessibleChecked(item.completed);
        if (onToggle)
            tap->setOnTap([onToggle, itemUuid = item.uuid] { onToggle(itemUuid); });
        m_rows.append(tap);
        rows->addWidget(tap);
    }

    m_edit->setObjectName(QStringLiteral("checklistEdit"));
    m_edit->setMaximumHeight(50);
    m_edit->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid %1; border-radius: 12px; "
                                         "padding: 8px 16px; background: transparent; }")
                              .arg(ui::appColors().accentColor.name()));
    m_edit->setEnabled(bool(onEdit));
    if (onEdit)
        connect(m_edit, &QPushButton::clicked, this, [onEdit] { onEdit(); });

    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(new TaskViewSection(QChar(0xE85B), translate(QStringLiteral("checklist_tab_title")), {},
                                          list, std::nullopt, QMargins()));
    auto *button = new QHBoxLayout;
    button->setContentsMargins(TaskViewSection::kSideInset, 0, TaskViewSection::kSideInset, 0);
    button->addWidget(m_edit, 0, Qt::AlignLeft);
    column->addLayout(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TaskSectionContainer(box));
}
