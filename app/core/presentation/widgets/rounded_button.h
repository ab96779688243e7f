#pragma once

#include "core/presentation/widgets/text_style.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class LoadingIndicator;
class QGraphicsOpacityEffect;
class ShrinkingLabel;

// The main text button: a fixed-size rounded box with a title that shrinks to fit, a pressed and a
// disabled look, and a loading state in which an animation replaces the title. It reacts only
// while enabled and not loading. Tab reaches it and Space or Enter press it (see KeyboardButton).
class RoundedButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int crossFadeMs = 300;

    RoundedButton(const QString &title, QSize size, std::function<void()> action = {},
                  QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void setButtonEnabled(bool enabled);
    bool isButtonEnabled() const { return m_enabled; }
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    void setBackgroundColor(std::optional<QColor> color);
    void setCornerRadius(qreal radius);
    void setTextStyle(std::optional<TextStyle> style);
    void setLoaderColor(std::optional<QColor> color);

    bool reacts() const;
    // The fill for the current state, and the title's colour.
    QColor currentBackground() const;
    QColor titleColor() const;
    // 1 while the title is the one shown (0 while loading), following the cross-fade.
    qreal titleOpacity() const;

protected:
    struct Behaviour
    {
        bool defaultToAccent = true;
        bool showsLoader = true;
        bool disabledIgnoresLoading = false;
    };
    void setBehaviour(const Behaviour &behaviour);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor baseColor() const;
    TextStyle effectiveTextStyle() const;
    void refreshLabel();
    void fade(QGraphicsOpacityEffect *effect, qreal to);

    std::function<void()> m_action;
    bool m_enabled = true;
    bool m_loading = false;
    bool m_pressed = false;
    std::optional<QColor> m_background;
    qreal m_radius = 19;
    std::optional<TextStyle> m_textStyle;
    Behaviour m_behaviour;
    ShrinkingLabel *m_label;
    LoadingIndicator *m_loader;
    QGraphicsOpacityEffect *m_labelOpacity;
    QGraphicsOpacityEffect *m_loaderOpacity;
};
