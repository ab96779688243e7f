#pragma once

#include <QtWidgets/QAbstractButton>

#include <functional>

// The 56 by 40 button with rounded corners and a new-folder icon with which an attachment list's
// header opens the file-folder dialog; a click (or Space while focused) runs the callback.
class NewFolderButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit NewFolderButton(std::function<void()> onTap, QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 56, 40 }; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
