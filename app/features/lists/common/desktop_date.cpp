/*
 * Shows a label and a date chip, and opens a date and time picker when the chip is clicked.
 * DesktopDate works out the text colours from the status, the date and the grayed flag and pushes
 * them to its children; the chip picks its own background when it paints. A click leads to
 * openPicker, which quietly does nothing unless pickers, services and an enclosing list object are
 * all present. A chosen value leaves only through the onChange callback: the text and date held
 * here stay as they were constructed.
 */
#include "features/lists/common/desktop_date.h"

#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "core/presentation/widgets/overlay_route.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/list_object_scope.h"
#include "features/lists/common/row_palette.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int chipPaddingX = 10;
constexpr int chipHeight = 24;

// The date text on a filled pill.
class DateChip final : public QWidget
{
public:
    DateChip(QString text, std::function<void()> onTap)
        : m_text(std::move(text))
        , m_onTap(std::move(onTap))
    {
        QFont chipFont = font();
        chipFont.setPointSize(13);
        chipFont.setWeight(QFont::DemiBold);
        setFont(chipFont);
        setCursor(Qt::PointingHandCursor);
        // Must follow setFont, since sizeHint measures the text with the current font. The text
        // does not change later, so the size can be fixed once.
        setFixedSize(sizeHint());
    }

    void setTextColor(const QColor &color)
    {
        m_color = color;
        update();
    }
    void setOnPanel(bool onPanel)
    {
        m_onPanel = onPanel;
        update();
    }

    QSize sizeHint() const override
    {
        // A text 80 pixels wide gives a chip of 80 + 2 * 10 = 100 by 24 pixels.
        return QSize(fontMetrics().horizontalAdvance(m_text) + chipPaddingX * 2, chipHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Read at each paint, so the update in setTextColor also refreshes the background after a
        // theme change.
        const bool dark = ui::isDarkMode(this);
        painter.setBrush(m_onPanel ? RowPalette::panelChipBackground(dark)
                                   : RowPalette::chipBackground(dark));
        // Half the height as radius makes the ends round: 12 for a chip 24 high.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setPen(m_color);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QString m_text;
    std::function<void()> m_onTap;
    QColor m_color;
    bool m_onPanel = false;
};

} // namespace

// The chip takes its text from `m_dateText` because the parameter has already been moved from.
// Members are initialised in declaration order, so `m_dateText` has to be declared before
// `m_chip`.
DesktopDate::DesktopDate(QString label, QString dateText, std::optional<QDateTime> date, DatesStatus status,
                         OnChange onChange, bool expandLabel, bool grayed,
                         std::shared_ptr<const DatesRowContext> context, QWidget *parent)
    : QWidget(parent)
    , m_dateText(std::move(dateText))
    , m_date(std::move(date))
    , m_status(status)
    , m_onChange(std::move(onChange))
    , m_grayed(grayed)
    , m_context(std::move(context))
    , m_label(new QLabel(std::move(label), this))
    , m_chip(new DateChip(m_dateText, [this] { openPicker(); }))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_label->setTextFormat(Qt::PlainText);
    QFont labelFont = m_label->font();
    labelFont.setPointSize(12);
    m_label->setFont(labelFont);
    // With expandLabel the label takes the spare width and pushes the chip to the far end.
    // Otherwise the stretch added after the chip absorbs it, and the two stay together at the
    // start.
    layout->addWidget(m_label, expandLabel ? 1 : 0);
    layout->addWidget(m_chip);
    if (!expandLabel)
        layout->addStretch(0);
    ThemeHolder::follow(this, [this] { applyColors(); });
}

// Graying is checked first, and the status counts only when there is a date: overdue without a
// date gives the ordinary chip text colour.
QColor DesktopDate::dateColorFor(DatesStatus status, bool hasDate, bool grayed, bool dark)
{
    if (grayed)
        return RowPalette::mutedGrey(dark);
    if (hasDate && status == DatesStatus::overdue)
        return QColor::fromRgba(RowPalette::overdue);
    if (hasDate && status == DatesStatus::today)
        return QColor::fromRgba(RowPalette::today);
    return RowPalette::chipText(dark);
}

QColor DesktopDate::labelColor() const
{
    const bool dark = ui::isDarkMode(this);
    return m_grayed ? RowPalette::mutedGrey(dark) : RowPalette::chipText(dark);
}

QColor DesktopDate::dateColor() const
{
    return dateColorFor(m_status, m_date.has_value(), m_grayed, ui::isDarkMode(this));
}

void DesktopDate::applyColors()
{
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, labelColor());
    m_label->setPalette(palette);
    // `m_chip` holds the DateChip made in the constructor, a type known only to this source file,
    // hence the cast.
    static_cast<DateChip *>(m_chip)->setTextColor(dateColor());
}

void DesktopDate::setOnPanel(bool onPanel)
{
    static_cast<DateChip *>(m_chip)->setOnPanel(onPanel);
}

void DesktopDate::openPicker()
{
    if (!m_context || !m_context->pickers || !m_context->pickers->showAlignedDateTimeDialog ||
        !m_context->services)
        return;
    // Looked up at click time from the widget's place in the tree, which need not be settled
    // during construction.
    const std::optional<ListObjectData> object = ListObjectScope::of(this);
    if (!object)
        return;
    const DatesRowDependencies services = m_context->services();
    // The object and the services are captured by value, so the wrapper does not rely on this
    // function's locals when the dialog calls it.
    auto wrapper = [object = *object, services](OverlayRoute *route, QWidget *picker) -> QWidget * {
        // The holder lives exactly as long as the picker's route.
        auto *bloc = new QVDatesRowBloc(object.objectType, object.uuid, services, route);
        return QVDatesRowBloc::provide(bloc, picker);
    };
    // Copies the callback instead of capturing `this`, so a choice can still be delivered if this
    // widget is gone by then.
    auto onSelected = [onChange = m_onChange](QWidget *picker, std::optional<QDateTime> value) {
        if (onChange)
            onChange(picker, value);
        // The picker closes itself after Done; "no date" leaves closing to its caller.
        if (!value && picker) {
            if (OverlayRoute *route = OverlayRoute::of(picker))
                route->close();
        }
    };
    // Nothing here awaits the dialog's result; the chosen value comes back through `onSelected`.
    AppErrorZone::runDetached(m_context->pickers->showAlignedDateTimeDialog(
        m_chip, m_date, std::move(onSelected), std::move(wrapper)));
}
