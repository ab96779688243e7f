#pragma once

#include <QtWidgets/QWidget>

// The box of one settings row: at most 390 wide and 56 high, corners of 16, 16 of inner
// horizontal space, on a background a shade apart from the screen's.
class SettingsContainer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxWidth = 390;
    static constexpr int height = 56;

    explicit SettingsContainer(QWidget *row, QWidget *parent = nullptr);

    QWidget *row() const { return m_row; }
    static QColor backgroundColor(bool dark);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_row;
};
