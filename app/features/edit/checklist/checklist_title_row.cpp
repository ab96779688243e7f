/*
 * Lays a glyph and a bold caption side by side, with the caption in the theme's accent colour. The
 * text is set at construction and read back from the label, which holds the only copy.
 */
#include "features/edit/checklist/checklist_title_row.h"

#include "core/presentation/theme/theme_holder.h"
#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_view.h"
#include "features/shared/edit/edit_style.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

ChecklistTitleRow::ChecklistTitleRow(QChar glyph, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_caption(new QLabel(caption))
{
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 8, 0, 8);
    layout->setSpacing(10);
    layout->addWidget(editstyle::accentGlyph(glyph, 20));
    layout->addWidget(m_caption, 1);
    // A palette keeps the colour it was given, so the lookup is handed to ThemeHolder as a lambda
    // that can be run again.
    ThemeHolder::follow(this, [this] {
        QPalette palette = m_caption->palette();
        palette.setColor(QPalette::WindowText, ui::appColors(this).accentColor);
        m_caption->setPalette(palette);
    });
}

QString ChecklistTitleRow::caption() const
{
    return m_caption->text();
}
