#include "features/lists/common/dates_row_builder.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/row_palette.h"

#include <QtWidgets/QLabel>

namespace {

DatesRowBuilder::Builder &customBuilder()
{
    static DatesRowBuilder::Builder builder;
    return builder;
}

QColor statusColor(DatesStatus status, bool grayed, bool dark)
{
    if (grayed)
        return QColor::fromRgba(RowPalette::grey);
    switch (status) {
    case DatesStatus::overdue:
        return QColor::fromRgba(RowPalette::overdue);
    case DatesStatus::today:
        return QColor::fromRgba(RowPalette::today);
    case DatesStatus::other:
        break;
    }
    return RowPalette::chipText(dark);
}

} // namespace

QWidget *DatesRowBuilder::build(const Input &input)
{
    if (customBuilder())
        return customBuilder()(input);
    auto *label = new QLabel(input.datesInfo.datesTitle);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    ThemeHolder::follow(label, [label, status = input.datesInfo.status, grayed = input.grayed] {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, statusColor(status, grayed, ui::isDarkMode(label)));
        label->setPalette(palette);
    });
    label->setAttribute(Qt::WA_TransparentForMouseEvents, input.ignoresPointer);
    return label;
}

void DatesRowBuilder::setBuilder(Builder builder)
{
    customBuilder() = std::move(builder);
}
