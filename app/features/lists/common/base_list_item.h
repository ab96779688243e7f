#pragma once

#include "core/domain/model/qv_enums.h"
#include "core/presentation/widgets/lists/keyboard_row.h"
#include "core/presentation/widgets/popup_menu_item_data.h"
#include "features/lists/common/list_object_scope.h"

#include <QtCore/QList>
#include <QtCore/QMargins>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class DItemActionBar;
class LinkedText;
class QLabel;
class QVBoxLayout;
class TapArea;

// The card of every object row: the leading view (check box or icon), the title with the action
// bar that shows on hover, the secondary text with the row kind's extra content, and a memo that
// unfolds. The card is a right-click menu region and, with `onFilesDropped`, a drop target for
// files. A row is immutable: a changed object arrives as a new row.
class BaseListItem : public QWidget, public ListObjectScope, public KeyboardRow
{
    Q_OBJECT

public:
    static constexpr int borderWidth = 4;
    static constexpr qreal cornerRadius = 24;
    static constexpr int horizontalMargin = 8;
    static constexpr int verticalMargin = 4;
    static constexpr int leadingDelayMs = 50;
    static constexpr int memoAnimationMs = 150;

    struct Fields
    {
        QString uuid;
        QVObjectType objectType = QVObjectType::task;
        // The leading view; `pressed` is true once the leading area was tapped.
        std::function<QWidget *(bool pressed)> leadingBuilder;
        QString title;
        std::optional<QString> subtitle;
        std::optional<QString> memo;
        bool isFavorite = false;
        bool hasResources = false;
        bool grayed = false;
        // Whether the row is done, for screen readers; none for rows that cannot be done.
        std::optional<bool> checked;
        bool actionsEnabled = true;
        std::optional<QColor> borderColor;
        std::function<QWidget *()> titleBuilder;
        std::function<QMargins()> extraContentPaddingGetter;
        std::function<QWidget *()> extraContentBuilder;
        std::function<QList<PopupMenuItemData>()> onShowContextMenu;
        std::function<void()> onTap;
        std::function<void()> onComplete;
        std::function<void(bool showMemo, bool showResources)> onEdit;
        std::function<void()> onFavorite;
        // Whether files with these names are accepted; all are without it.
        std::function<QCoro::Task<bool>(const QWidget *context, QStringList fileNames)> canAcceptFiles;
        std::function<void(const QWidget *context, QStringList files)> onFilesDropped;
    };

    explicit BaseListItem(Fields fields, QWidget *parent = nullptr);
    ~BaseListItem() override;

    ListObjectData listObjectData() const override;
    const Fields &fields() const { return m_fields; }

    // The border as drawn now: accent while accepted files hover, none without a border colour,
    // grey when grayed, else the border colour.
    QColor effectiveBorderColor() const;
    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    bool isFilesHovering() const { return m_filesHovering; }
    bool isMemoUnfolded() const { return m_memoUnfolded; }

    DItemActionBar *actionBar() const { return m_actionBar; }
    QWidget *leadingView() const { return m_leading; }
    TapArea *leadingTapArea() const { return m_leadingTap; }
    TapArea *titleTapArea() const { return m_titleTap; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QWidget *memoBlock() const { return m_memoBlock; }

    // Enter opens the row as a tap does; Space taps its leading view (completes a task).
    bool openRow() override;
    bool toggleRow() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildSecondary();
    QWidget *buildMemo();
    void leadingTapped();
    void toggleMemo();
    void setFilesHovering(bool hovering);
    void applyTheme();
    // The row's answer to files dragged onto it (a `QVFileDropTarget`); it shows the drop look.
    static QCoro::Task<std::optional<bool>>
    askAcceptance(QPointer<BaseListItem> self,
                  std::function<QCoro::Task<bool>(const QWidget *, QStringList)> canAccept,
                  QStringList fileNames);

    Fields m_fields;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_filesHovering = false;
    bool m_memoUnfolded = false;
    QWidget *m_leadingHolder = nullptr;
    QWidget *m_leading = nullptr;
    TapArea *m_frameTap = nullptr;
    TapArea *m_leadingTap = nullptr;
    TapArea *m_titleTap = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_subtitleLabel = nullptr;
    DItemActionBar *m_actionBar = nullptr;
    QWidget *m_memoBlock = nullptr;
    LinkedText *m_memoText = nullptr;
};
