#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

class CloudActionsBloc;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

// Shows a floating message bar while a public link is being made and when it is ready: centred,
// 510 pixels wide over the page, or with side margins of 200 over an open attachment viewer or
// task card (the last message host pushed). It stays until a click outside it hides it; a
// request that ended without a link hides it after 3 seconds; with a link, a button opens it.
class ShareLinkStatusListener : public QObject
{
    Q_OBJECT

public:
    static constexpr int barWidth = 510;
    static constexpr int hostMargin = 200;
    static constexpr int failureHideMs = 3000;

    // `page`: where the bar goes when no other host is open.
    ShareLinkStatusListener(CloudActionsBloc *bloc, QWidget *page, QObject *parent = nullptr);
    ~ShareLinkStatusListener() override;

    // A dialog that shows the bar over itself while it is open (the viewer, the task card).
    static void pushMessageHost(QWidget *host);
    static void removeMessageHost(QWidget *host);

    // The bar while shown, else null; its text and the open button's.
    QFrame *bar() const;
    QString text() const;
    QPushButton *openButton() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stateChanged();
    void show();
    void hide();
    void refresh();
    void place();
    QWidget *host() const;

    QPointer<CloudActionsBloc> m_bloc;
    QPointer<QWidget> m_page;
    QPointer<QFrame> m_bar;
    QPointer<QWidget> m_barHost;
    QLabel *m_label = nullptr;
    QPushButton *m_open = nullptr;
    QTimer *m_hideTimer;
    bool m_wasGenerating = false;
};
