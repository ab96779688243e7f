#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;
class TapArea;

// What a settings row shows besides its title.
struct SettingsItemFieldOptions
{
    std::optional<QString> value;
    bool showArrow = true;
    std::optional<QColor> titleColor;
    std::function<QWidget *()> trailingBuilder;
};

// A navigation row of the settings and account screens: the title, a gap, the value text in the
// accent colour when given, and the trailing mark (a forward arrow unless another is given) when
// `showArrow` holds; a tap anywhere calls `onTap`.
class SettingsItemField : public QWidget
{
    Q_OBJECT

public:
    using Options = SettingsItemFieldOptions;

    SettingsItemField(const QString &title, std::function<void()> onTap, Options options = {},
                      QWidget *parent = nullptr);

    QString title() const;
    QString valueText() const;
    void setValue(const std::optional<QString> &value);
    QWidget *trailing() const { return m_trailing; }
    // Runs the row's action as a tap does.
    void tap();

private:
    void applyColors();

    std::function<void()> m_onTap;
    std::optional<QColor> m_titleColor;
    QLabel *m_title;
    QLabel *m_value;
    QWidget *m_trailing = nullptr;
    bool m_defaultTrailing = false;
};
