#pragma once

#include "core/domain/ai/ai_personality.h"
#include "features/ai/ai_input_field.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;
class TapArea;

// A pill 50 high with the personality's title and an edit icon.
class AiPersonalityButton : public QWidget
{
    Q_OBJECT

public:
    AiPersonalityButton(AiPersonality personality, std::optional<QColor> background,
                        std::function<void()> onTap, QWidget *parent = nullptr);

    void setPersonality(AiPersonality personality);
    AiPersonality personality() const { return m_personality; }
    TapArea *tapArea() const { return m_tap; }

private:
    AiPersonality m_personality;
    QLabel *m_title;
    TapArea *m_tap;
};

// A pill 56 high with one line of text: accent on white in the light theme, accent text on the
// panel colour in the dark one, unless colours are given.
class AiTextButton : public QWidget
{
    Q_OBJECT

public:
    AiTextButton(QString text, std::function<void()> onTap, std::optional<QColor> background = std::nullopt,
                 std::optional<QColor> textColor = std::nullopt, QWidget *parent = nullptr);

    TapArea *tapArea() const { return m_tap; }

private:
    TapArea *m_tap;
};

// The heading of one exchange: "Question" and the request in bold (smaller past 300 characters),
// then a rule across the full width.
class AiRequestHeader : public QWidget
{
    Q_OBJECT

public:
    explicit AiRequestHeader(QString request, int rightInset = 0, QWidget *parent = nullptr);

    QLabel *requestLabel() const { return m_request; }
    static int fontSizeFor(const QString &request) { return request.size() > 300 ? 15 : 24; }

private:
    QLabel *m_request;
};

// The request field beside the personality button; with the width limit at most 900 wide.
class AiInputBox : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        std::optional<QColor> background;
        bool limitWidth = false;
        std::optional<QString> hint;
        AiPersonality personality = AiPersonality::geek;
        std::function<void(QWidget *context)> onPersonalityTap;
        AiInputField::SendCallback onSend;
        bool enabled = true;
    };

    explicit AiInputBox(Options options, QWidget *parent = nullptr);

    AiInputField *field() const { return m_field; }
    AiPersonalityButton *personalityButton() const { return m_button; }

    void setPersonality(AiPersonality personality);
    void setInputEnabled(bool enabled);

private:
    AiInputField *m_field;
    AiPersonalityButton *m_button;
};

// Opens the personality picker with its top-right corner on the top-right corner of `context`.
// A choice other than `current` calls `onChosen` once and closes it; the current entry is inert.
void showAiPersonalityPicker(QWidget *context, std::function<void(AiPersonality)> onChosen,
                             AiPersonality current);
