/*
 * Builds the parts of the inspector pane above its time cards: header, memo, dates, category and
 * contexts. Each builder reads the item once and returns a new widget without a parent, which the
 * caller has to put into a layout; a changed item means building again. The dates, category and
 * contexts sections are wrapped in an InspectorObjectScope that carries the object's kind and
 * uuid. Cancelled and archived items get the same widgets with their input changed or switched
 * off.
 */
#include "features/inspector_view/presentation/widgets/inspector_sections.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/linked_text.h"
#include "core/presentation/widgets/message_dialogs.h"
#include "core/presentation/widgets/tap_area.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/inspector_view/domain/model/inspector_item_data.h"
#include "features/lists/common/d_item_action_bar.h"
#include "features/lists/common/desktop_date.h"
#include "features/lists/common/desktop_dates_row.h"
#include "features/lists/common/linked_object_item.h"
#include "features/lists/common/row_palette.h"
#include "features/lists/common/wrap_layout.h"
#include "features/shared/edit/edit_header.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

QString captionOf(const QString &key)
{
    return translate(key) + QLatin1Char(':');
}

QVBoxLayout *column(QWidget *widget, int spacing = 8)
{
    auto *layout = new QVBoxLayout(widget);
    // No margins of its own, because the pane's column already sets the outer ones and nested
    // margins would add up.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

EditHeader *sectionCaption(const QString &key)
{
    return new EditHeader(captionOf(key), std::nullopt, QMargins(4, 0, 4, 0));
}

// A box with a thin rounded outline, painted rather than styled: a style sheet would take over the
// palettes that the dates inside it set for their labels.
class OutlinedBox final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The colour is read from the palette at each paint, so a palette change shows at the next
        // repaint.
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(Qt::NoBrush);
        // A 1 pixel pen is centred on its path. Moving the path in by half a pixel keeps the whole
        // line inside: a box 100 wide is drawn from 0.5 to 99.5, and the stroke covers 0 to 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

// A chip of the inspected object: a tap on a cancelled object explains why nothing can change, an
// archived object's chip ignores input, and otherwise the chip opens its own picker.
LinkedObjectItem *chip(const LinkedObjectInfo &info, const InspectorItemData &item)
{
    std::function<void()> onTap;
    // The tap callback has to exist before the chip it refers to, so both share this cell, which
    // is filled once the chip is built. The QPointer inside does not own the chip and turns null
    // when the chip is destroyed.
    auto anchor = std::make_shared<QPointer<QWidget>>();
    // Only a cancelled item gets a callback; an empty one leaves the chip its own behaviour.
    if (item.isCancelled())
        onTap = [anchor] {
            if (*anchor)
                AppErrorZone::runDetached(showEditCancelledObjectError(*anchor));
        };
    auto *result = new LinkedObjectItem(info, false, std::nullopt, std::move(onTap));
    *anchor = result;
    // On the pane the row chips' pill would have the pane's own colour.
    ThemeHolder::follow(result, [result] {
        // Run through ThemeHolder so that the background is worked out from the dark or light mode
        // in force, not fixed when the chip is built.
        result->setBackgroundColor(RowPalette::panelChipBackground(ui::isDarkMode(result)));
    });
    // Ignoring the mouse does not stop the keyboard, so the tap area must also refuse focus. For
    // an item that is both cancelled and archived this wins, as no tap reaches the callback.
    if (item.isArchived()) {
        result->setAttribute(Qt::WA_TransparentForMouseEvents);
        result->tapArea()->setFocusPolicy(Qt::NoFocus);
    }
    return result;
}

// Lets the keyboard open a date chip's picker: Tab reaches the chip, Enter or Space opens it.
class DateChipKeys final : public QObject
{
public:
    // The filter is a child of the date widget and is deleted with it, so callers create it with
    // new and keep no pointer.
    explicit DateChipKeys(DesktopDate *date)
        : QObject(date)
        , m_date(date)
    {
        // Strong focus covers both Tab and click; without it the chip would not receive the key
        // presses filtered here.
        date->chip()->setFocusPolicy(Qt::StrongFocus);
        date->chip()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Key_Return is the main Enter key and Key_Enter the one on the keypad.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                m_date->openPicker();
                // True consumes the key press, so the chip does not handle it as well. Other keys,
                // Tab among them, go on as usual.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DesktopDate *m_date;
};

ListObjectData objectOf(const InspectorItemData &item)
{
    return ListObjectData { item.objectType, item.uuid };
}

} // namespace

InspectorObjectScope::InspectorObjectScope(ListObjectData data, QWidget *parent)
    : QWidget(parent)
    , m_data(std::move(data))
{ }

// A null `actions` means a header without an action bar. The callbacks are copied into the bar, so
// the struct may be a local of the caller.
QWidget *InspectorSections::header(const InspectorItemData &item, const HeaderActions *actions)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("headerSection"));
    QVBoxLayout *layout = column(section, 10);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // Any kind other than project and folder gets the context caption.
    const QString captionKey = item.objectType == QVObjectType::project
        ? QStringLiteral("about_project_title")
        : item.objectType == QVObjectType::folder ? QStringLiteral("about_category_title")
                                                  : QStringLiteral("about_context_title");
    auto *caption = new EditHeader(translate(captionKey), std::nullopt, QMargins(4, 0, 4, 0));
    caption->setObjectName(QStringLiteral("caption"));
    // The stretch factor gives the caption all spare width, which keeps the bar at the right edge.
    row->addWidget(caption, 1, Qt::AlignVCenter);
    if (actions) {
        DItemActionBar::Fields fields;
        // Set once and never updated here, so the bar does not depend on the pointer being over
        // the header.
        fields.isHovered = true;
        fields.isFavorite = item.isFavorite;
        fields.onEdit = actions->onEdit;
        fields.onDelete = actions->onDelete;
        fields.onFavorite = actions->onFavorite;
        auto *bar = new DItemActionBar(std::move(fields));
        bar->setObjectName(QStringLiteral("actionBar"));
        row->addWidget(bar, 0, Qt::AlignVCenter);
    }
    layout->addLayout(row);
    auto *title = new QLabel(item.title);
    title->setObjectName(QStringLiteral("title"));
    // Titles are typed by users. With the label's default format, one such as "<b>x</b>" would be
    // shown as markup and not as written.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setContentsMargins(4, 0, 4, 0);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    layout->addWidget(title);
    return section;
}

QWidget *InspectorSections::memo(const InspectorItemData &item)
{
    // An empty memo is not handled here; the pane calls this only when hasMemo is set.
    auto *text = new LinkedText(item.memo, std::nullopt, true);
    text->setObjectName(QStringLiteral("memoSection"));
    text->setWordWrap(true);
    text->setContentsMargins(4, 0, 4, 0);
    return text;
}

QWidget *InspectorSections::dates(const InspectorItemData &item,
                                  std::shared_ptr<const DatesRowContext> context)
{
    // The caller must have checked that datesInfo is set, as it is dereferenced without a test.
    const DatesInfo &info = *item.datesInfo;
    auto *section = new InspectorObjectScope(objectOf(item));
    section->setObjectName(QStringLiteral("datesSection"));
    QVBoxLayout *layout = column(section);
    layout->addWidget(sectionCaption(QStringLiteral("project_dates_title")));
    auto *box = new OutlinedBox;
    box->setObjectName(QStringLiteral("datesBox"));
    QVBoxLayout *chips = column(box);
    chips->setContentsMargins(12, 12, 12, 12);
    const QString noDate = translate(QStringLiteral("no_date_title"));
    const auto labelOf = [](const char *key) {
        // Lower-cased by the rules of the default locale, which differ between languages, for
        // instance for the Turkish dotted and dotless i.
        return QLocale().toLower(translate(QString::fromLatin1(key)));
    };
    // Turns an event factory into a change handler, so both chips share one piece of code. The
    // bloc is looked up from the picker when a date is chosen, and the choice is dropped if none
    // is found.
    const auto changeOf = [](QVDatesRowEvent (*event)(std::optional<QDateTime>)) {
        return [event](QWidget *picker, std::optional<QDateTime> date) {
            if (QVDatesRowBloc *bloc = QVDatesRowBloc::of(picker))
                bloc->add(event(std::move(date)));
        };
    };
    const bool inert = item.isCancelled() || item.isArchived();
    // A date without a title shows the "no date" text instead. The chip still gets the optional
    // date itself, so an unset date stays unset.
    auto *start = new DesktopDate(labelOf("project_start_at_title"), info.startDateTitle.value_or(noDate),
                                  info.startDate, info.status, changeOf(&QVDatesRowEvent::startDateChanged),
                                  false, false, context);
    start->setObjectName(QStringLiteral("startDate"));
    auto *end = new DesktopDate(labelOf("project_finish_before_title"), info.endDateTitle.value_or(noDate),
                                info.endDate, info.status, changeOf(&QVDatesRowEvent::endDateChanged), false,
                                false, context);
    end->setObjectName(QStringLiteral("endDate"));
    for (DesktopDate *date : { start, end }) {
        date->setOnPanel(true);
        // The pane is narrow: each label stands above its chip.
        if (auto *row = qobject_cast<QBoxLayout *>(date->layout())) {
            // Turns the date's own row into a column. The cast guards this step: if the layout
            // were not a box layout, the date would keep its arrangement.
            row->setDirection(QBoxLayout::TopToBottom);
            row->setSpacing(4);
            // Left alignment keeps the chip at its natural width; without it the chip could be
            // stretched across the box.
            row->setAlignment(date->chip(), Qt::AlignLeft);
        }
        chips->addWidget(date);
    }
    layout->addWidget(box);
    // The attribute covers the box and the chips inside it. Leaving out DateChipKeys for such
    // items keeps its keyboard access away too. Unlike the chips made by chip(), the dates of a
    // cancelled item give no explanation when tapped.
    if (inert)
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
    else
        for (DesktopDate *date : { start, end })
            new DateChipKeys(date);
    return section;
}

QWidget *InspectorSections::category(const InspectorItemData &item)
{
    auto *section = new InspectorObjectScope(objectOf(item));
    section->setObjectName(QStringLiteral("categorySection"));
    QVBoxLayout *layout = column(section);
    layout->addWidget(sectionCaption(QStringLiteral("folder_title")));
    // Linked to the parent, not to the inspected object: for a project this is its folder, for a
    // folder the one above it.
    const LinkedObjectInfo info { QVObjectType::folder, item.parentTitle, item.parentUuid, 0 };
    auto *row = new QHBoxLayout;
    row->addWidget(chip(info, item));
    // The stretch takes the spare width, so the chip stays at the left in its natural size.
    row->addStretch(1);
    layout->addLayout(row);
    return section;
}

QWidget *InspectorSections::contexts(const InspectorItemData &item,
                                     const QList<LinkedObjectInfo> &contextInfoList)
{
    auto *section = new InspectorObjectScope(objectOf(item));
    section->setObjectName(QStringLiteral("contextsSection"));
    QVBoxLayout *layout = column(section);
    layout->addWidget(sectionCaption(QStringLiteral("context")));
    auto *chips = new QWidget;
    // Chips that do not fit the narrow pane continue on the next line.
    auto *wrap = new WrapLayout(10, 12, chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    // Each chip gets the inspected item as well, because the item's status, not the context's,
    // decides how the chip reacts. An empty list would leave a caption with nothing below it,
    // which the pane avoids by checking first.
    for (const LinkedObjectInfo &info : contextInfoList)
        wrap->addWidget(chip(info, item));
    layout->addWidget(chips);
    return section;
}
