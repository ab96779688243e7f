#pragma once

#include <QtCore/QString>
#include <QtGui/QIcon>

#include <functional>

// One entry of a context menu: an icon, a title, the action run when it is chosen, and whether it
// can be chosen.
class PopupMenuItemData
{
public:
    PopupMenuItemData(QIcon icon, QString title, std::function<void()> action, bool enabled = true)
        : icon(std::move(icon))
        , title(std::move(title))
        , action(std::move(action))
        , enabled(enabled)
    { }

    bool isDivider() const { return m_divider; }

    QIcon icon;
    QString title;
    std::function<void()> action;
    bool enabled = true;

protected:
    struct DividerTag
    { };
    explicit PopupMenuItemData(DividerTag)
        : m_divider(true)
    { }

private:
    bool m_divider = false;
};

// A separator between context-menu entries.
class PopupMenuDividerData : public PopupMenuItemData
{
public:
    PopupMenuDividerData()
        : PopupMenuItemData(DividerTag {})
    { }
};
