#pragma once

#include "features/ai/ai_texts.h"

#include <QtWidgets/QWidget>

#include <memory>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QTimer;
class QVariantAnimation;

// Bouncing dots in the accent colour, 32 by 32. They move only while they are shown.
class AiLoadingIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit AiLoadingIndicator(QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(32, 32); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_animation;
};

// Shows one text of a list at a time and changes it every period: fades it out over 500 ms, then
// shows another (never the same twice in a row) fading in. The timer ends with the widget.
class AiTextRotator : public QObject
{
    Q_OBJECT

public:
    static constexpr int fadeMs = 500;

    AiTextRotator(QWidget *target, int count, int periodMs, std::function<void(int)> show);

    AiTextRotation &rotation() { return *m_rotation; }
    // One step at once, as the timer would do it (tests).
    void step();

private:
    QWidget *m_target;
    std::unique_ptr<AiTextRotation> m_rotation;
    std::function<void(int)> m_show;
    QGraphicsOpacityEffect *m_effect;
    QPropertyAnimation *m_fade;
    QTimer *m_timer;
};

// "For example:" and one example question of the interface language, changing every 4 seconds.
class AiExampleQuestionsViewer : public QWidget
{
    Q_OBJECT

public:
    explicit AiExampleQuestionsViewer(const QString &languageCode, QWidget *parent = nullptr);

    QString currentQuestion() const;
    AiTextRotator *rotator() const { return m_rotator; }

private:
    QStringList m_questions;
    QLabel *m_question;
    AiTextRotator *m_rotator = nullptr;
};

// The loading indicator and a waiting quote of the interface language, changing every 5 seconds.
class AiQuotesViewer : public QWidget
{
    Q_OBJECT

public:
    explicit AiQuotesViewer(const QString &languageCode, QWidget *parent = nullptr);

    QString currentQuoteText() const;
    AiTextRotator *rotator() const { return m_rotator; }

private:
    QList<Quote> m_quotes;
    QLabel *m_text;
    QLabel *m_author;
    AiTextRotator *m_rotator = nullptr;
};
