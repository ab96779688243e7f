#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class LinkedObjectItem;

// The action bar beside a row's title: a pill with the edit, delete, add-context and memo buttons
// (each only when its action is given) and the favourite star, then the attachments chip. The
// buttons are visible and react only while the bar is hovered, except that the memo button of an
// object with a memo stays visible; the star always shows and reacts.
class DItemActionBar : public QWidget
{
    Q_OBJECT

public:
    enum class Button { edit, remove, addContext, memo };

    struct Fields
    {
        bool isHovered = false;
        bool hasMemo = false;
        bool isFavorite = false;
        bool hasResources = false;
        std::function<void()> onEdit;
        std::function<void()> onAddContext;
        std::function<void()> onMemo;
        std::function<void()> onDelete;
        std::function<void()> onFavorite;
        std::function<void()> onResourcesTap;
    };

    explicit DItemActionBar(Fields fields, QWidget *parent = nullptr);

    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }

    // The button, or null when its action was not given.
    QWidget *button(Button which) const;
    QColor buttonColor(Button which) const;
    QWidget *favoriteSwitch() const;
    bool isFavoriteOn() const;
    LinkedObjectItem *resourcesChip() const { return m_resourcesChip; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    class ActionButton;
    class FavoriteSwitch;

    bool m_hovered;
    QWidget *m_pill;
    ActionButton *m_buttons[4] = {};
    FavoriteSwitch *m_favorite;
    LinkedObjectItem *m_resourcesChip = nullptr;
};
