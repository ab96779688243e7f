#pragma once

#include <QtWidgets/QTextEdit>

#include <optional>

// The text field of the editors: plain text on several lines (Enter starts a new line), growing
// with its text, filled and rounded, its border in the fill colour in every state.
//
// Lengths count characters as a person sees them (grapheme clusters: an emoji, a letter with its
// accents, a flag are one each). With a maximum length, input beyond it is refused wherever it
// comes from (typing, paste, drop): the inserted text is cut so that the field keeps the maximum,
// never inside a character. `textEdited` reports the whole text after every change, as kept.
//
// Tab without modifiers is left to a shortcut of the surrounding view when there is one (an
// editor binds it to the next tab); the field itself then never receives a tab character.
class RoundedTextField : public QTextEdit
{
    Q_OBJECT

public:
    RoundedTextField(const QString &initialText, const QString &hint, std::optional<int> maxLength,
                     QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    std::optional<int> maxLength() const { return m_maxLength; }
    // The number of characters the field holds, as counted against the maximum.
    int length() const { return lengthOf(toPlainText()); }

    // The number of characters (grapheme clusters) of `text`.
    static int lengthOf(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textEdited(const QString &text);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onTextChanged();
    void capToMaximum();
    void applyTheme();
    void updateHeight();
    int contentHeight() const;

    std::optional<int> m_maxLength;
    int m_lastPosition = 0;
    int m_lastAdded = 0;
    bool m_capping = false;
};
