#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class NavigationBloc;
class QLabel;

// The assistant button of the app bar: a light-blue pill that opens "/ai". It takes no space on
// the assistant's own screens.
class AiButton : public QWidget
{
    Q_OBJECT

public:
    explicit AiButton(NavigationBloc *navigation, QWidget *parent = nullptr);

    // Whether the button is shown at a location without parameters.
    static bool isShownAt(const QString &locationWithoutParams);
    void tap();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPointer<NavigationBloc> m_navigation;
    QLabel *m_title;
};
