#pragma once

#include <QtWidgets/QAbstractButton>

#include <functional>

// The add button of an attachment list's header: its title beside a plus.
class ResourceTypeButton : public QAbstractButton
{
    Q_OBJECT

public:
    ResourceTypeButton(const QString &title, std::function<void()> onTap, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
