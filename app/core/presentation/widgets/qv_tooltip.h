#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class OverlayRoute;

// Shows and hides the bubble of a `QVTooltip`.
class QVTooltipController : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void show() { Q_EMIT showRequested(); }
    void hide() { Q_EMIT hideRequested(); }
    bool isShown() const { return m_shown; }

Q_SIGNALS:
    void showRequested();
    void hideRequested();

private:
    friend class QVTooltip;
    bool m_shown = false;
};

// A rich hint around an anchor view: a bubble below the anchor with a title, a text, a link to
// further reading and a "don't show again" check box. It is shown only through its controller, is
// modal, and closes only by its close icon (which reports the check box) or through the controller.
class QVTooltip : public QWidget
{
    Q_OBJECT

public:
    QVTooltip(QWidget *anchor, const QString &title, const QString &description, const QString &linkAddress,
              QVTooltipController *controller, std::function<void(bool dontShowAgain)> onClose,
              QWidget *parent = nullptr);
    ~QVTooltip() override;

    // The bubble while it is shown, or none.
    QWidget *bubble() const;

private:
    void showBubble();
    void hideBubble();

    QString m_title;
    QString m_description;
    QString m_link;
    QPointer<QVTooltipController> m_controller;
    std::function<void(bool)> m_onClose;
    QPointer<OverlayRoute> m_route;
    bool m_waitsForLayers = false; // shown once the layers over the pages have closed
    bool m_layersWatched = false;
};
