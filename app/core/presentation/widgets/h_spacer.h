#pragma once

#include <QtWidgets/QWidget>

// An empty box of a fixed width.
class HSpacer : public QWidget
{
    Q_OBJECT

public:
    explicit HSpacer(int width, QWidget *parent = nullptr);
};

// An empty box of a fixed height.
class VSpacer : public QWidget
{
    Q_OBJECT

public:
    explicit VSpacer(int height, QWidget *parent = nullptr);
};
