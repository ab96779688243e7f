#pragma once

#include <QtWidgets/QWidget>

// The application's root view: the content of the main window.
class RootView : public QWidget
{
    Q_OBJECT

public:
    explicit RootView(QWidget *parent = nullptr);
};
