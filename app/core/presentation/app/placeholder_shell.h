#pragma once

#include <QtWidgets/QWidget>

class QLabel;

// The first screen while the routed screens are not part of the application: the product's name
// over the title of the first route (the onboarding or the daily plan).
class PlaceholderShell : public QWidget
{
    Q_OBJECT

public:
    explicit PlaceholderShell(bool needsShowOnboarding, QWidget *parent = nullptr);

    QString title() const;

private:
    void retranslate();

    bool m_onboarding;
    QLabel *m_product;
    QLabel *m_title;
};
