/*
 * Lays out the priority cells on a grid with axis labels, a help button and a hint that can be
 * closed. The constructor makes the widgets once and passes clicks and drops to the handlers;
 * `setContent` then only updates counters, drop acceptance and the hint's visibility. Row 0 and
 * column 0 hold the labels, rows and columns 1 and 2 the cells, row 3 the hint. Colours follow the
 * theme, either through `applyTheme` or by being looked up at each paint.
 */
#include "features/lists/priority_context/priority_matrix.h"

#include "core/common/localization/localization.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/priority_context/priority_matrix_cell.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int axisFontSize = 11;
constexpr int verticalLabelWidth = 20;
constexpr QRgb helpColor = 0xFF66A1FF;

QColor axisColor(bool dark)
{
    return dark ? QColor(Qt::white) : QColor(Qt::black);
}

// Takes the widget's own font and changes just size and weight, so the family is kept.
QFont axisFont(QFont font)
{
    font.setPixelSize(axisFontSize);
    font.setBold(true);
    return font;
}

// An importance label, turned a quarter turn counter-clockwise.
class VerticalLabel : public QWidget
{
public:
    explicit VerticalLabel(QString text)
        : m_text(std::move(text))
    {
        // Only the width is fixed; the height comes from the grid row, so the label is centred
        // along its cells.
        setFixedWidth(verticalLabelWidth);
        // The text is painted by hand, so assistive tools would not find it without this name.
        setAccessibleName(m_text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(axisFont(font()));
        painter.setPen(axisColor(ui::isDarkMode(this)));
        // Moves the origin to the bottom left corner and turns the axes, so that text runs
        // upwards. The rectangle therefore swaps its sides: a label 20 wide and 100 high draws
        // into 100 by 20, starting from (0, 100).
        painter.translate(0, height());
        painter.rotate(-90);
        painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// A round button drawing one character: the help button and the hint's close button.
class SymbolButton : public QAbstractButton
{
public:
    // `color` is a function called at each paint, so the button follows a theme change without
    // being told the new colour. It must not be empty.
    SymbolButton(QString symbol, int size, std::function<QColor()> color)
        : m_color(std::move(color))
    {
        setText(std::move(symbol));
        setFixedSize(size, size);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = m_color();
        painter.setPen(QPen(color, 1.6));
        // The grey fill is the mark of keyboard focus, as the button paints itself entirely.
        painter.setBrush(hasFocus() ? QColor(128, 128, 128, 60) : QColor(Qt::transparent));
        // The pen is 1.6 wide and reaches 0.8 to each side of the line; the inset of 1 keeps the
        // ring from being cut off at the edge.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        QFont symbolFont = font();
        // Integer arithmetic: a button of 20 gets a 13 pixel character, one of 18 gets 12.
        symbolFont.setPixelSize(height() * 2 / 3);
        symbolFont.setBold(true);
        painter.setFont(symbolFont);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    std::function<QColor()> m_color;
};

// The hint under the matrix: its text in a box with round corners.
class HintBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::isDarkMode(this) ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 15));
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};

} // namespace

PriorityMatrix::PriorityMatrix(Handlers handlers, QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(16, 4, 16, 8);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // The two cell columns share the spare width equally, while column 0 stays as narrow as its
    // labels.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    m_help = new SymbolButton(QStringLiteral("?"), 20, [] { return QColor::fromRgba(helpColor); });
    m_help->setAccessibleName(translate(QStringLiteral("learn_more")));
    // The handler is copied into the connection and may be empty, in which case a click does
    // nothing.
    connect(m_help, &QAbstractButton::clicked, this, [open = handlers.openHelp] {
        if (open)
            open();
    });
    grid->addWidget(m_help, 0, 0, Qt::AlignCenter);
    const auto axisLabel = [this](const char *key) {
        auto *label = new QLabel(translate(QString::fromLatin1(key)).toUpper());
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(0, 4, 0, 6);
        // Kept so that `applyTheme` can recolour the labels later.
        m_axisLabels.append(label);
        return label;
    };
    grid->addWidget(axisLabel("urgent"), 0, 1);
    grid->addWidget(axisLabel("not_urgent"), 0, 2);

    for (PriorityType type : PriorityTypes::all()) {
        auto *cell = new PriorityMatrixCell(
            type,
            [open = handlers.openCell, type] {
                if (open)
                    open(type);
            },
            [drop = handlers.dropOnCell, type](const ListItemRef &row) {
                if (drop)
                    drop(row, PriorityTypes::contextUuid(type));
            });
        // `cell` looks cells up by the number of their type, so `PriorityTypes::all()` has to list
        // the types in the order of their values, starting at 0.
        m_cells.append(cell);
        // Importance picks the row and urgency the column: an urgent but unimportant type lands in
        // row 2, column 1.
        const int row = PriorityTypes::isImportant(type) ? 1 : 2;
        grid->addWidget(cell, row, PriorityTypes::isUrgent(type) ? 1 : 2);
    }
    for (const char *key : { "important", "not_important" }) {
        auto *label = new VerticalLabel(translate(QString::fromLatin1(key)).toUpper());
        // Appended before being placed, because the list's size is used as the row: "important"
        // gets 1 and "not_important" gets 2, matching the cells' rows.
        m_verticalLabels.append(label);
        grid->addWidget(label, m_verticalLabels.size(), 0);
    }

    m_hint = new HintBox;
    auto *hintLayout = new QHBoxLayout(m_hint);
    hintLayout->setContentsMargins(16, 8, 8, 8);
    m_hintText = new QLabel(translate(QStringLiteral("priority_hint")));
    m_hintText->setWordWrap(true);
    m_hintText->setAlignment(Qt::AlignCenter);
    m_hintClose =
        new SymbolButton(QStringLiteral("\u00D7"), 18, [this] { return axisColor(ui::isDarkMode(this)); });
    m_hintClose->setAccessibleName(translate(QStringLiteral("close")));
    connect(m_hintClose, &QAbstractButton::clicked, this, [hide = handlers.hideHint] {
        if (hide)
            hide();
    });
    hintLayout->addWidget(m_hintText, 1);
    hintLayout->addWidget(m_hintClose, 0, Qt::AlignTop);
    // Spans both cell columns and leaves the label column free.
    grid->addWidget(m_hint, 3, 1, 1, 2);
    grid->setRowMinimumHeight(3, 0);
    // Starts hidden, as the state does by default, so the hint does not flash up before the
    // setting is read.
    m_hint->hide();

    // Set up last, because `applyTheme` uses the labels and the hint text made above.
    ThemeHolder::follow(this, [this] { applyTheme(); });
}

// Gives null for a type whose number lies outside the list.
PriorityMatrixCell *PriorityMatrix::cell(PriorityType type) const
{
    return m_cells.value(int(type));
}

void PriorityMatrix::setContent(const std::optional<QMap<QString, qint64>> &counters,
                                const QSet<QString> &activeContexts, bool isHiddenHint)
{
    for (PriorityMatrixCell *cell : std::as_const(m_cells)) {
        const PriorityType type = cell->type();
        // Both a missing read and a key absent from the counters show as 0.
        cell->setCounters(counters ? counters->value(PriorityTypes::taskCounterKey(type), 0) : 0,
                          counters ? counters->value(PriorityTypes::projectCounterKey(type), 0) : 0);
        // Before the first read every cell takes drops; the read says which contexts are gone.
        cell->setAcceptsDrops(!counters || activeContexts.contains(cell->contextUuid()));
    }
    // `isHidden` tells whether the hint itself was hidden, whereas `isVisible` would also be false
    // while the whole matrix is not yet on screen.
    if (m_hint->isHidden() != isHiddenHint) {
        m_hint->setVisible(!isHiddenHint);
        // Makes the grid drop its cached sizes, so that the hint's row gains or gives up its
        // height.
        m_hint->parentWidget()->layout()->invalidate();
    }
}

// The axis labels and hint text need a new palette. The vertical labels look up their colour while
// painting, so a repaint is enough for them.
void PriorityMatrix::applyTheme()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, axisColor(ui::isDarkMode(this)));
    for (QLabel *label : std::as_const(m_axisLabels)) {
        label->setFont(axisFont(label->font()));
        label->setPalette(palette);
    }
    m_hintText->setPalette(palette);
    for (QWidget *label : std::as_const(m_verticalLabels))
        label->update();
    update();
}
