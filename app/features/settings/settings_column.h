#pragma once

#include <QtWidgets/QWidget>

class QVBoxLayout;

// The content of a settings screen: a column of the given width, left-aligned, starting with the
// screen's title (bold, one line, shrinking to fit).
class SettingsColumn : public QWidget
{
    Q_OBJECT

public:
    SettingsColumn(int width, const QString &title, QWidget *parent = nullptr);

    QVBoxLayout *rows() const { return m_rows; }

private:
    QVBoxLayout *m_rows;
};
