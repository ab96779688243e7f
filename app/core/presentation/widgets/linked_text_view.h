#pragma once

#include "core/presentation/widgets/text_style.h"

#include <QtCore/QTimer>
#include <QtGui/QTextLine>
#include <QtWidgets/QWidget>

#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QTextLayout;

// Selectable plain text of any length whose web addresses, e-mail addresses and other-scheme
// addresses are links that open outside the application, shown as `LinkedText` shows them. A text
// that arrived through sync may be megabytes long: the lines that the first screen shows are laid
// out at once, the rest in short steps between passes of the event loop (the height below them is
// estimated until then), and only the lines in view are painted.
class LinkedTextView : public QWidget
{
    Q_OBJECT

public:
    explicit LinkedTextView(const QString &text, std::optional<TextStyle> style = std::nullopt,
                            QWidget *parent = nullptr);
    ~LinkedTextView() override;

    // The text as shown, without the schemes that links drop.
    QString shownText() const { return m_shown; }
    // The addresses the links open, in order.
    QStringList linkUrls() const;
    QString selectedText() const;
    // Whether every line is laid out at the current width; until then the height is partly estimated.
    bool isLaidOut() const;
    // Where the start of the link at `index` (in `linkUrls` order) shows; empty while its line is
    // not laid out.
    QRect linkRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Link
    {
        int start;
        int end;
        QString url;
    };
    // The shown text and its links.
    struct Content
    {
        QString shown;
        std::vector<Link> links;
    };
    // A run of whole lines laid out from the text window [start, windowEnd); its lines cover
    // [start, end).
    struct Segment
    {
        int start;
        int end;
        int windowEnd;
        int lines;
        qreal y;
        qreal height;
    };
    // The lines laid out so far at one width.
    struct Pass
    {
        int width = -1;
        std::vector<Segment> segments;
        int laidChars = 0;
        qreal laidHeight = 0;
        bool done = false;
    };

    static Content contentOf(const QString &text);
    // The links of the whole text, found off the UI thread, replace those of its start.
    void adopt(Content content);
    void ensurePassAt(int width) const;
    // Lays out further segments of the current pass until its height reaches `height` or `budgetMs`
    // have passed; true when anything was added.
    bool layOutMore(qreal height, qint64 budgetMs) const;
    void continueLayout();
    int estimatedHeight(const Pass &pass) const;
    std::unique_ptr<QTextLayout> makeLayout(int start, int windowEnd) const;
    QTextLayout *layoutOf(int segment) const;
    int segmentAt(qreal y) const;
    // The text position nearest to `point`, or that of the character under it.
    int positionAt(const QPointF &point,
                   QTextLine::CursorPosition mode = QTextLine::CursorBetweenCharacters) const;
    // The link under `point`, or -1.
    int linkAt(const QPointF &point) const;
    int linkContaining(int position) const;
    void select(int anchor, int cursor);
    void copyTo(bool selectionClipboard) const;
    void dropLayouts() const;

    QString m_shown;
    std::vector<Link> m_links;
    TextStyle m_style;
    QColor m_color;
    // Until the links of a long text are found, its start alone is shown and the height of the
    // rest estimated from the length of the text.
    bool m_complete = true;
    int m_textLength = 0;
    mutable Pass m_pass;
    // The passes of the widths asked before, kept while the layouts ask several widths in turn.
    mutable std::vector<Pass> m_otherPasses;
    mutable std::unordered_map<int, std::unique_ptr<QTextLayout>> m_layouts;
    mutable std::list<int> m_layoutOrder;
    mutable QTimer m_steps;
    int m_anchor = 0;
    int m_cursor = 0;
    int m_pressedLink = -1;
    QPoint m_pressPoint;
    bool m_selecting = false;
    bool m_dragged = false;
};
