#pragma once

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <optional>

// The bar at the bottom of the desktop frame: whether a synchronisation is running, or when the
// last one finished. A click on it (or Space or Enter once Tab has reached it) asks for a
// synchronisation.
class DStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit DStatusBar(QWidget *parent = nullptr);

    // Follows the app-wide state.
    void setSyncState(bool isSyncActive, const std::optional<QDateTime> &lastSyncDate);
    QString text() const { return m_text; }

    // The text for a state: running, never synchronised, today at a time, or a date and a time.
    static QString statusText(bool isSyncActive, const std::optional<QDateTime> &lastSyncDate);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void syncRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QRect barRect() const;

    bool m_isSyncActive = false;
    std::optional<QDateTime> m_lastSyncDate;
    QString m_text;
};
