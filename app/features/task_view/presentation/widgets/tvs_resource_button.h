#pragma once

#include "core/presentation/widgets/popup_menu_item_data.h"

#include <QtWidgets/QAbstractButton>

#include <functional>
#include <optional>

// One attachment as an outlined button: its icon, the shown name cut with an ellipsis and a cross
// that runs the close action; half opacity when dimmed. A right click (or the menu key) opens the
// entries the menu builder gives, none when it gives none.
class TVSResourceButton : public QAbstractButton
{
    Q_OBJECT

public:
    using MenuBuilder = std::function<QList<PopupMenuItemData>(QWidget *context)>;

    TVSResourceButton(QString title, QChar icon, std::function<void()> onPress, std::function<void()> onClose,
                      bool dimmed, std::function<QWidget *(QWidget *context)> trailing, MenuBuilder menu,
                      QWidget *parent = nullptr);

    bool isDimmed() const { return m_dimmed; }
    QRect closeRect() const;
    QList<PopupMenuItemData> menuEntries();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openMenu(const QPoint &at);

    QChar m_icon;
    std::function<void()> m_onClose;
    bool m_dimmed;
    QWidget *m_trailing = nullptr;
    MenuBuilder m_menu;
};
