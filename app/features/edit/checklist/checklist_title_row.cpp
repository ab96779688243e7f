#include "features/edit/checklist/checklist_title_row.h"

#include "core/presentation/widgets/ui_style.h"
#include "features/lists/common/glyph_view.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

ChecklistTitleRow::ChecklistTitleRow(QChar glyph, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_caption(new QLabel(caption))
{
    const QColor accent = ui::appColors().accentColor;
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, accent);
    m_caption->setPalette(palette);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(18, 8, 0, 8);
    layout->setSpacing(10);
    layout->addWidget(new GlyphView(glyph, 20, accent));
    layout->addWidget(m_caption, 1);
}

QString ChecklistTitleRow::caption() const
{
    return m_caption->text();
}
