/*
 * Displays the current repetition kind as a tappable row and opens the kind dialog from it. A
 * choice is only passed on through `typeChosen`; the row's text, glyph and stored kind stay as
 * they are until the owner calls `setType`. That stored kind is what the next dialog starts from.
 */
#include "features/edit/task/type_selector.h"

#include "core/common/localization/localization.h"
#include "core/presentation/app/app_error_zone.h"
#include "core/presentation/widgets/tap_area.h"
#include "features/edit/task/text_focus.h"
#include "features/edit/task/type_selection_dialog.h"
#include "features/lists/common/glyph_view.h"
#include "features/shared/edit/edit_item_container.h"
#include "features/shared/edit/edit_style.h"
#include "features/shared/edit/elided_label.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>

namespace {
constexpr char16_t addTypeGlyph = 0xE842;
constexpr char16_t editGlyph = 0xE83A;
} // namespace

TypeSelector::TypeSelector(QWidget *parent)
    : QWidget(parent)
    , m_title(new ElidedLabel(QString(), TextStyle { .size = 15, .weight = 600 }))
    , m_glyph(editstyle::accentGlyph(QChar(addTypeGlyph), 24))
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(m_title, 1);
    row->addWidget(m_glyph);
    m_area = new TapArea(new EditItemContainer(content, true, false));
    m_area->setHitTestBehavior(HitTestBehavior::opaque);
    m_area->setOnTap([self = QPointer(this)] {
        if (self)
            self->openDialog();
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Starts in the non-repeating state, which also gives the tap area its accessible name.
    setType(std::nullopt, std::nullopt);
}

void TypeSelector::setType(const std::optional<QString> &typeTitle, std::optional<RepetitionType> currentType)
{
    m_current = currentType;
    m_title->setText(typeTitle.value_or(translate(QStringLiteral("create_repetition"))));
    // The glyph depends on the title alone, not on `currentType`, so callers must pass the two
    // consistently or the row and the dialog will disagree.
    m_glyph->setGlyph(QChar(typeTitle ? editGlyph : addTypeGlyph));
    m_area->setAccessibleName(m_title->text());
}

QString TypeSelector::titleText() const
{
    return m_title->text();
}

QChar TypeSelector::glyph() const
{
    return m_glyph->glyph();
}

void TypeSelector::openDialog()
{
    // Must come before the dialog opens, so that a text field being edited gives up its focus
    // first.
    releaseTextFocus();
    QPointer<TypeSelector> self(this);
    // The dialog runs detached and may outlast this row, so its callback checks the guarded
    // pointer before emitting.
    AppErrorZone::runDetached(showTypeDialog(this, m_current, [self](std::optional<RepetitionType> type) {
        if (self)
            Q_EMIT self->typeChosen(type);
    }));
}
