#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class RoundedTextField;

// The memo field: one field without caption and without a length limit, the same look as the
// names' field, and below it the line "text_length_title" with the current number of characters.
// The text comes from the initial text once; every change is reported through the change callback.
class MemoTextEditor : public QWidget
{
    Q_OBJECT

public:
    MemoTextEditor(const QString &hint, const QString &initialText,
                   std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);

    RoundedTextField *field() const { return m_field; }
    QString text() const;
    QString lengthText() const;

private:
    void showLength();

    RoundedTextField *m_field;
    QLabel *m_length;
    std::function<void(const QString &)> m_onChanged;
};
