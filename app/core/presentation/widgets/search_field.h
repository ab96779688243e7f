#pragma once

#include <QtWidgets/QLineEdit>

#include <functional>

class QTimer;

// A search text field with the hint "search_title", focused when it appears. It reports its text
// 500 ms after the last keystroke, and the empty text at once when its clear button is used.
class SearchField : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int reportDelayMs = 500;

    explicit SearchField(std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::function<void(const QString &)> m_onChanged;
    QTimer *m_timer;
    QString m_reported;
};
