#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class QVSlidableAction;
class QVariantAnimation;

// A row that a sideways drag moves aside to uncover action buttons: complete, skip and favourite on
// the leading side, delete and edit on the trailing side, each pane built only when one of its
// callbacks is given. A horizontal drag that starts before the list's press-and-hold opens a pane
// (a hold still picks the row up for reordering). All swipe rows of one list form a group: opening
// one closes the others. An open pane closes when the list scrolls, on a tap in the list, on
// Escape and after a button press.
class SlidableListItem : public QWidget
{
    Q_OBJECT

public:
    using Callback = std::function<void(QWidget *context)>;
    struct Fields
    {
        Callback onComplete;
        Callback onSkip;
        Callback onFavorite;
        Callback onDelete;
        Callback onEdit;
        bool isFavorite = false;
        bool isCompleted = false;
        bool isSkipped = false;
        std::function<QWidget *()> childBuilder;
    };

    // Glyphs of the icon font on the leading buttons.
    static constexpr char16_t completeGlyph = 0xE841;
    static constexpr char16_t reopenGlyph = 0xE84A;
    static constexpr char16_t skipGlyph = 0xE846;
    static constexpr char16_t unskipGlyph = 0xE847;
    static constexpr char16_t editGlyph = 0xE83A;
    static constexpr QRgb completeColor = 0xFF1D88E5;
    static constexpr QRgb skipColor = 0xFF8E8E93;
    static constexpr QRgb favoriteColor = 0xFFFFAB40;

    explicit SlidableListItem(Fields fields, QWidget *parent = nullptr);
    ~SlidableListItem() override;

    QWidget *child() const { return m_child; }
    // The panes are built when first needed (a swipe, an open, a look at them); none for a side
    // without buttons.
    QWidget *leadingPane() const;
    QWidget *trailingPane() const;
    QList<QVSlidableAction *> leadingActions() const;
    QList<QVSlidableAction *> trailingActions() const;
    // The share of the row's width each pane takes when open.
    double leadingExtentRatio() const;
    double trailingExtentRatio() const;

    // How far the row is moved: positive while the leading pane shows, negative for the trailing one.
    int offset() const { return m_offset; }
    bool isOpen() const { return m_offset != 0 || m_target != 0; }
    void openLeading();
    void openTrailing();
    void close();

    // The swipe row that holds `widget`, or none.
    static SlidableListItem *of(const QWidget *widget);
    // The row inside a view that may be a swipe row.
    static QWidget *rowOf(QWidget *view);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void opened();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handlePointer(QWidget *receiver, QMouseEvent *event);
    void animateTo(int target);
    void setOffset(int offset);
    void becameOpen();
    void placeChildren();
    void ensurePanes() const;
    int leadingWidth() const;
    int trailingWidth() const;

    Fields m_fields;
    QWidget *m_child = nullptr;
    int m_leadingCount = 0;
    int m_trailingCount = 0;
    mutable QWidget *m_leading = nullptr;
    mutable QWidget *m_trailing = nullptr;
    QVariantAnimation *m_animation;
    int m_offset = 0;
    int m_target = 0;
    // The drag in progress.
    bool m_tracking = false;
    bool m_swiping = false;
    QPoint m_pressPosition;
    int m_pressOffset = 0;
    QPointer<QObject> m_scrollSource;
    bool m_filtering = false;
};
