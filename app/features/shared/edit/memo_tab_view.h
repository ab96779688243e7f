#pragma once

#include "features/shared/edit/scroll_tab_view.h"

#include <functional>

class EditHeader;
class MemoTextEditor;
class RoundedTextField;

// The memo tab of the project, context and folder editors: the caption over a memo field with the
// hint "enter_memo_title". The initial-text function is asked once, when the tab is built.
class MemoTabView : public ScrollTabView
{
    Q_OBJECT

public:
    MemoTabView(const QString &caption, const std::function<QString()> &initialText,
                std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);

    MemoTextEditor *editor() const { return m_editor; }
    // The focus handle of the tab.
    RoundedTextField *field() const;

private:
    EditHeader *m_header;
    MemoTextEditor *m_editor;
};
