/*
 * Fills a scrolling page with a caption and a memo editor, both made once and handed back on every
 * rebuild, so the typed text outlives it.
 */
#include "features/shared/edit/memo_tab_view.h"

#include "core/common/localization/localization.h"
#include "features/shared/edit/edit_header.h"
#include "features/shared/edit/memo_text_editor.h"

MemoTabView::MemoTabView(const QString &caption, const std::function<QString()> &initialText,
                         std::function<void(const QString &)> onChanged, QWidget *parent)
    : ScrollTabView(std::nullopt, parent)
    , m_header(new EditHeader(caption))
    , m_editor(new MemoTextEditor(translate(QStringLiteral("enter_memo_title")),
                                  initialText ? initialText() : QString(), std::move(onChanged)))
{
    // Set in the body because the base is constructed first, before m_header and m_editor exist.
    setContentBuilder([this] { return QList<QWidget *> { m_header, m_editor }; });
}

RoundedTextField *MemoTabView::field() const
{
    return m_editor->field();
}
