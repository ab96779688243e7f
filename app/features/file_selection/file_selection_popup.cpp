#include "features/file_selection/file_selection_popup.h"

#include "core/common/localization/localization.h"
#include "core/presentation/icons/icon_helper.h"
#include "core/presentation/widgets/list_section_header.h"
#include "features/file_selection/file_selection_bloc.h"
#include "features/file_selection/file_selection_list_item.h"
#include "features/file_selection/image_selection_list_item.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

namespace {

QPushButton *barButton(const QString &key)
{
    auto *button = new QPushButton(translate(key));
    button->setFixedSize(140, 40);
    button->setStyleSheet(
        QStringLiteral("QPushButton { border-radius: 20px; background: #66a1ff; color: white; }"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QChar iconOf(const ListItemInfo &item, const ResourceFileContainer &file)
{
    if (dynamic_cast<const AudioItemInfo *>(&item))
        return QChar(0xE872);
    return IconHelper::fileTypeIconBy(file.fileData.fileName).glyph.value_or(QChar(0xE874));
}

// Pictures and videos are shown as a grid of tiles, the other kinds as a list.
bool isGridKind(FileSelectionListType type)
{
    return type == FileSelectionListType::image || type == FileSelectionListType::media ||
        type == FileSelectionListType::video;
}

constexpr int gridSpacing = 8;
constexpr int sideMargin = 16;

} // namespace

FileSelectionPopup::FileSelectionPopup(FileSelectionListType listType, std::optional<qint64> taskId,
                                       FileSelectionSource source,
                                       std::optional<QList<ResourceFileContainer>> initialFiles, Close close,
                                       QWidget *parent)
    : QWidget(parent)
    , m_bloc(new FileSelectionBloc(listType, taskId, source, std::move(initialFiles)))
    , m_close(std::move(close))
    , m_grid(isGridKind(listType))
    , m_transfers(source.transfers)
{
    setObjectName(QStringLiteral("FileSelectionPopup"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setMinimumSize(560, 520);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget;
    bar->setFixedHeight(68);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 0, 16, 0);
    QPushButton *closeButton = barButton(QStringLiteral("close"));
    QPushButton *saveButton = barButton(QStringLiteral("save_title"));
    closeButton->setObjectName(QStringLiteral("close"));
    saveButton->setObjectName(QStringLiteral("save"));
    auto *title = new QLabel(translate(QStringLiteral("files")));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    barRow->addWidget(closeButton);
    barRow->addWidget(title, 1);
    barRow->addWidget(saveButton);
    connect(closeButton, &QPushButton::clicked, this, [this] { dismiss(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(bar);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(sideMargin, 8, sideMargin, 8);
    m_list->setSpacing(6);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    m_bloc->listen(this, [this](const FileSelectionState &state) { render(state); });
    m_bloc->add(FsRequestDataEvent {});
    if (source.listenForSyncEnd) {
        QPointer<FileSelectionBloc> bloc = m_bloc;
        source.listenForSyncEnd(this, [bloc] {
            if (bloc)
                bloc->add(FsRequestDataEvent {});
        });
    }
}

FileSelectionPopup::~FileSelectionPopup()
{
    m_bloc->dispose();
}

void FileSelectionPopup::save()
{
    if (m_closed)
        return;
    m_closed = true;
    const FileSelectionState &state = m_bloc->state();
    if (m_close)
        m_close(FileSelection { state.attachedFiles, state.detachedFiles });
}

void FileSelectionPopup::dismiss()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_close)
        m_close(std::nullopt);
}

void FileSelectionPopup::render(const FileSelectionState &state)
{
    // A toggle keeps the rows: only their marks change, so a long list is not built again.
    if (!m_rows.isEmpty() && state.items == m_shownItems) {
        for (qsizetype index = 0; index < m_rows.size(); ++index) {
            const auto *row = dynamic_cast<const ResourceContainerItem *>(m_rowItems.at(index).get());
            m_rows[index]->setSelected(state.isSelected(*row->data));
        }
        return;
    }
    m_shownItems = state.items;
    m_rowItems.clear();
    while (QLayoutItem *item = m_list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows.clear();
    m_columns = 1;
    if (m_grid) {
        const int width = qMax(minimumWidth(), this->width()) - 2 * sideMargin;
        m_columns = qMax(1, (width + gridSpacing) / (ImageSelectionListItem::tileSize + gridSpacing));
    }
    QGridLayout *grid = nullptr;
    int cell = 0;
    int section = 0;
    for (int index = 0; index < state.items.size(); ++index) {
        while (section < state.sections.size() && state.sections[section].startIndex == index) {
            m_list->addWidget(new ListSectionHeader(state.sections[section++].title));
            grid = nullptr;
        }
        const ListItemRef &item = state.items[index];
        const auto *row = dynamic_cast<const ResourceContainerItem *>(item.get());
        if (!row || !row->data) {
            qWarning("Unknown list item type");
            continue;
        }
        const ResourceFileContainer file = *row->data;
        QPointer<FileSelectionBloc> bloc = m_bloc;
        const auto onTap = [bloc, file] {
            if (bloc)
                bloc->add(FsSelectItemEvent { file });
        };
        FileSelectionListItem *view = nullptr;
        if (dynamic_cast<const ImageItemInfo *>(item.get()))
            // Tiles in view complete themselves when first painted.
            view =
                new ImageSelectionListItem(file, state.isSelected(file), onTap, m_transfers, nullptr, true);
        else
            view = new FileSelectionListItem(iconOf(*item, file), item->title, state.isSelected(file), onTap);
        m_rows.append(view);
        m_rowItems.append(item);
        if (!m_grid) {
            m_list->addWidget(view);
            continue;
        }
        if (!grid) {
            auto *block = new QWidget;
            grid = new QGridLayout(block);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setSpacing(gridSpacing);
            grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_list->addWidget(block);
            cell = 0;
        }
        grid->addWidget(view, cell / m_columns, cell % m_columns);
        ++cell;
    }
    m_list->addStretch(1);
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    if (m_current >= 0)
        m_rows[m_current]->setCurrent(true);
}

void FileSelectionPopup::moveCurrent(int step)
{
    if (m_rows.isEmpty())
        return;
    if (m_current >= 0)
        m_rows[m_current]->setCurrent(false);
    m_current = std::clamp(m_current + step, 0, int(m_rows.size()) - 1);
    m_rows[m_current]->setCurrent(true);
}

void FileSelectionPopup::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Save)) {
        save();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        moveCurrent(m_columns);
        return;
    case Qt::Key_Up:
        moveCurrent(-m_columns);
        return;
    case Qt::Key_Right:
        moveCurrent(1);
        return;
    case Qt::Key_Left:
        moveCurrent(-1);
        return;
    case Qt::Key_Space:
        if (m_current >= 0)
            m_rows[m_current]->tap();
        return;
    case Qt::Key_Escape:
        dismiss();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
