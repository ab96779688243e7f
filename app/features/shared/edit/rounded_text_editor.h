#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class RoundedTextField;
class TitledContainer;

// A titled text field for names: a `TitledContainer` with the caption holding one field of several
// lines that refuses input beyond the maximum length (500), without a counter. The text comes from
// the initial text once, when the row is built; afterwards the field holds what the user typed and
// reports every change, as the whole text, through the change callback. The field is the focus
// handle for the editor's focus descriptors.
class RoundedTextEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultMaxLength = 500;

    RoundedTextEditor(const QString &caption, const QString &hint, const QString &initialText,
                      std::function<void(const QString &)> onChanged, int maxLength = defaultMaxLength,
                      QWidget *parent = nullptr);

    RoundedTextField *field() const { return m_field; }
    QString text() const;

private:
    RoundedTextField *m_field;
    std::function<void(const QString &)> m_onChanged;
};
