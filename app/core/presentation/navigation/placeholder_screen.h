#pragma once

#include <QtWidgets/QWidget>

// Stands in for a screen that is not built yet: names the route and its location.
class PlaceholderScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderScreen(const QString &routeName, const QString &location, QWidget *parent = nullptr);

    const QString &routeName() const { return m_routeName; }

private:
    QString m_routeName;
};
