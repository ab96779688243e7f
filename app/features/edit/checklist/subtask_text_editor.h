#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class GlyphView;
class QLabel;
class RoundedTextField;
class TapArea;

// The text field of a checklist item: at most 100 characters (typed or pasted), growing from one
// to fifteen lines, with the add glyph at its end and, below it, the characters left and the key
// hint. Shift+Enter and Ctrl+Enter add the text when there is any and clear the field; Enter alone
// starts a new line; the add glyph adds and clears whatever the field holds.
class SubtaskTextEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxLength = 100;
    static constexpr int maxLines = 15;

    SubtaskTextEditor(const QString &hint, std::optional<QString> initialText,
                      std::function<void(const QString &)> onChanged, std::function<void()> onAdd,
                      QWidget *parent = nullptr);

    // Replaces the text with `text` (cursor at the end, no selection); none keeps what it holds.
    void setInitialText(const std::optional<QString> &text);

    RoundedTextField *field() const { return m_field; }
    TapArea *addButton() const { return m_addArea; }
    QString counterText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void add(bool onlyWithText);
    void updateCounter();

    std::function<void(const QString &)> m_onChanged;
    std::function<void()> m_onAdd;
    RoundedTextField *m_field;
    TapArea *m_addArea;
    QLabel *m_counter;
};
