/*
 * Builds a row from two nested tap areas: the outer one covers the whole row, the inner one just
 * the trailing icon. The actions are handed to them once in the constructor and the row offers no
 * setters, so a row with other content has to be built anew.
 */
#include "features/edit/context/context_item.h"

#include "core/presentation/widgets/tap_area.h"
#include "features/lists/common/glyph_view.h"
#include "features/shared/edit/edit_item_container.h"
#include "features/shared/edit/edit_style.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

ContextItem::ContextItem(const QString &uuid, QChar leadingIcon, QChar trailingIcon, const QString &title,
                         std::function<void()> onTap, std::function<void()> onTrailingTap, bool withDivider,
                         QWidget *parent)
    : QWidget(parent)
    , m_uuid(uuid)
{
    m_leading = editstyle::accentGlyph(leadingIcon, 22);
    m_title = new QLabel(title);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    // Titles are shown literally; otherwise QLabel could take a title such as <b>x</b> for rich
    // text.
    m_title->setTextFormat(Qt::PlainText);
    m_trailing = new TapArea(editstyle::accentGlyph(trailingIcon, 22));
    m_trailing->setAccessibleName(title);
    // The row action is copied here, not moved, because the outer tap area still needs it further
    // down. With neither action given, the icon gets none.
    if (onTrailingTap)
        m_trailing->setOnTap(std::move(onTrailingTap));
    else if (onTap)
        m_trailing->setOnTap(onTap);

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(m_leading);
    row->addWidget(m_title, 1);
    row->addWidget(m_trailing);
    m_row = new TapArea(new EditItemContainer(content, true, withDivider));
    m_row->setHitTestBehavior(HitTestBehavior::opaque);
    if (onTap)
        m_row->setOnTap(std::move(onTap));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_row);
    // The fixed vertical policy keeps the row at its hinted height when the surrounding layout has
    // space to spare.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString ContextItem::title() const
{
    return m_title->text();
}

QChar ContextItem::leadingIcon() const
{
    return m_leading->glyph();
}

// The empty trailing action makes the icon fall back to onTap, so icon and row do the same thing.
AddListItem::AddListItem(QChar leadingIcon, QChar trailingIcon, const QString &title,
                         std::function<void()> onTap, QWidget *parent)
    : ContextItem(QString(), leadingIcon, trailingIcon, title, std::move(onTap), {}, false, parent)
{ }
