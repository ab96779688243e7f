#pragma once

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class DeviceSettings;

// The bar at the bottom of the desktop frame: whether a synchronisation is running, or when the
// last one finished. A click on it (or Space or Enter once Tab has reached it) asks for a
// synchronisation.
class DStatusBar : public QWidget
{
    Q_OBJECT

public:
    // The date and time of the last synchronisation are written in the patterns of `settings`.
    explicit DStatusBar(std::shared_ptr<const DeviceSettings> settings, QWidget *parent = nullptr);

    // Follows the app-wide state.
    void setSyncState(bool isSyncActive, const std::optional<QDateTime> &lastSyncDate);
    QString text() const { return m_text; }

    // The text for a state: running, never synchronised, today at a time, or a date and a time.
    static QString statusText(bool isSyncActive, const std::optional<QDateTime> &lastSyncDate,
                              const DeviceSettings &settings);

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

    std::shared_ptr<const DeviceSettings> m_settings;
    bool m_isSyncActive = false;
    std::optional<QDateTime> m_lastSyncDate;
    QString m_text;
};
