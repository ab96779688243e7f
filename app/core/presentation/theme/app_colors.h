#pragma once

#include <QtGui/QColor>

// Base of the extra colour sets a theme carries beside its standard colours.
class ThemeExtension
{
public:
    virtual ~ThemeExtension() = default;
};

// The application's own colours; one set per theme. Screens read them from the current theme.
class AppColors : public ThemeExtension
{
public:
    AppColors(QColor accent, QColor panelBackground, QColor contrastText, QColor destructive);

    QColor accentColor; // buttons, links, edit and share actions
    QColor panelBackgroundColor; // panels and cards set off from the page
    QColor contrastTextColor; // main text
    QColor destructiveColor; // delete actions

    // Each colour interpolated linearly towards the one of `other` at `t`; an extension of another
    // kind (or none) leaves this set unchanged.
    AppColors lerp(const ThemeExtension *other, double t) const;

    bool operator==(const AppColors &other) const;
};
