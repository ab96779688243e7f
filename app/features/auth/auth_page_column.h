#pragma once

#include <QtWidgets/QWidget>

class QVBoxLayout;

// The frame of an account page's body: a left-aligned column 438 wide, inset 24, that starts with
// the page's title (bold 32 on one line, shrinking down to 12) and a gap of 32.
class AuthPageColumn : public QWidget
{
    Q_OBJECT

public:
    static constexpr int width = 438;

    explicit AuthPageColumn(const QString &title, QWidget *parent = nullptr);

    QVBoxLayout *rows() const { return m_rows; }

private:
    QVBoxLayout *m_rows;
};
