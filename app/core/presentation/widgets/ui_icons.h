#pragma once

#include <QtGui/QIcon>

// The few standard icons the shared components draw themselves. All are single-colour and are
// tinted where they are painted.
class UiIcons
{
public:
    static QIcon close();
    static QIcon done();
    static QIcon paste();
    static QIcon imageOutlined();
    static QIcon arrowUpward();
    static QIcon dragIndicator();
    static QIcon favoriteMark();

private:
    UiIcons() = delete;
};
