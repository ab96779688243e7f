#pragma once

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>

class AppColors;
class ElidedLabel;
class GlyphView;
class TapArea;

// A row that flips a value of its own: an `EditItemContainer` (padded, without divider) with a
// title (one line, ellipsis) and an icon, both chosen by the current value. The value starts as
// the initial value and is the row's own afterwards. A tap anywhere on the row (or Space or Enter
// while it has the focus) flips it, redraws the row with a cross-fade of 300 ms and then calls the
// change callback with the new value.
class SwitchRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int crossFadeMs = 300;

    // What the row shows for a value.
    struct Look
    {
        QString title;
        QChar glyph;
        QColor color;
    };

    // `look` gives what the row shows for a value in the colours of the theme in effect for it.
    SwitchRow(std::function<Look(bool, const AppColors &)> look, bool initialValue,
              std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    bool value() const { return m_value; }
    QString title() const;
    QChar glyph() const;
    QColor glyphColor() const;
    TapArea *tapArea() const { return m_area; }
    // Flips the value as a tap does.
    void toggle();

private:
    void display(bool value);
    void crossFade();

    std::function<Look(bool, const AppColors &)> m_look;
    std::function<void(bool)> m_onChanged;
    bool m_value;
    TapArea *m_area;
    QWidget *m_content;
    ElidedLabel *m_title;
    GlyphView *m_icon;
};

// The status of a task or a project: the first title with a checked box in the accent colour while
// the value is true, the second title with an empty box in grey while it is false.
class StatusSwitcher : public SwitchRow
{
    Q_OBJECT

public:
    StatusSwitcher(const QString &trueTitle, const QString &falseTitle, bool initialValue,
                   std::function<void(bool)> onChanged, QWidget *parent = nullptr);
};

// The favourite flag, showing the action a tap performs: "remove_from_fav_title" with a filled
// orange star while it is true, "add_to_fav_title" with an outlined grey star while it is false.
class FavoriteSwitcher : public SwitchRow
{
    Q_OBJECT

public:
    FavoriteSwitcher(bool initialValue, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
};
