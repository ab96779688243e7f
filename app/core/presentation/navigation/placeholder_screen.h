#pragma once

#include <QtWidgets/QWidget>

// Stands in for a screen that is not built yet: names the route and shows its location. Main
// screens sit in the rounded desktop panel; pages of the tree branches fill their branch panel.
class PlaceholderScreen : public QWidget
{
    Q_OBJECT

public:
    PlaceholderScreen(const QString &routeName, const QString &location, bool rounded,
                      QWidget *parent = nullptr);

    const QString &routeName() const { return m_routeName; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_routeName;
    bool m_rounded;
};
