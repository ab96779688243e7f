#pragma once

#include <QtCore/QMargins>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

// The expand/collapse indicator of a row, made by the screen. It carries its alignment within the
// row and its inset from the row's edges.
class ExpansionIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit ExpansionIndicator(QWidget *parent = nullptr);
    ~ExpansionIndicator() override;

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    QMargins padding() const { return m_padding; }
    void setPadding(const QMargins &padding);

private:
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QMargins m_padding;
};

// A row's content with its indicator above it. The indicator, inside its inset, is pinned to the left
// edge when aligned left or centred and to the right edge when aligned right or centred (so it spans
// the row when centred); likewise to the top and the bottom.
class PositionedExpansionIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit PositionedExpansionIndicator(QWidget *parent = nullptr);
    ~PositionedExpansionIndicator() override;

    // Takes both widgets; the previous ones are deleted later.
    void setContent(QWidget *content, ExpansionIndicator *indicator);
    QWidget *content() const { return m_content; }
    ExpansionIndicator *indicator() const { return m_indicator; }

    // Where the indicator goes in a row of `size`.
    static QRect indicatorGeometry(const ExpansionIndicator &indicator, const QSize &size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_content;
    QPointer<ExpansionIndicator> m_indicator;
};
