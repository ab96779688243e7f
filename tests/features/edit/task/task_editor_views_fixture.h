#pragma once

#include "core/common/device_settings.h"
#include "core/common/localization/localization.h"
#include "core/presentation/widgets/date_time_pickers.h"
#include "core/presentation/widgets/tap_area.h"
#include "support/test_support.h"
#include "support/widget_test_window.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace task_editor_views {

inline QString tr(const char *key)
{
    return translate(QString::fromLatin1(key));
}

// A tap with the mouse in the middle of `widget`, then the tap area's delay. Waits for the delayed
// tap itself rather than a fixed time, which a loaded machine can overrun.
inline void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
    QTest::qWait(TapArea::tapDelayMs);
    testing_support::settle();
}

inline void shoot(QWidget *widget, const QString &name)
{
    QCoreApplication::processEvents();
    QDir().mkpath(testing_support::screenshotFolder());
    EXPECT_TRUE(widget->grab().save(QDir(testing_support::screenshotFolder()).filePath(name)));
}

// The top-level child of `window` of type T that is visible (a dialog on the root navigator).
template<typename T> T *findShown(QWidget *window)
{
    for (T *candidate : window->findChildren<T *>())
        if (candidate->isVisible())
            return candidate;
    return nullptr;
}

// Dates in a fixed pattern.
struct FixedDeviceSettings : DeviceSettings
{
    int firstWeekday() const override { return 0; }
    QString shortDateFormat() const override { return QStringLiteral("dd.MM.yyyy"); }
    QString longDateFormat() const override { return QStringLiteral("dd MMMM yyyy"); }
    QString timeFormat() const override { return QStringLiteral("HH:mm"); }
};

// Date-time pickers that record each opening and answer when the test says so.
struct RecordingPickers
{
    struct Opening
    {
        std::optional<QDateTime> date;
        DateTimeDialogOptions options;
        DateTimePickers::OnSelected onSelected;
    };

    RecordingPickers()
        : pickers(std::make_shared<DateTimePickers>())
    {
        pickers->showDateTimeDialog = [this](QWidget *, std::optional<QDateTime> date,
                                             DateTimePickers::OnSelected onSelected,
                                             DateTimeDialogOptions options) -> QCoro::Task<> {
            openings.append({ date, std::move(options), std::move(onSelected) });
            return []() -> QCoro::Task<> { co_return; }();
        };
    }

    std::shared_ptr<DateTimePickers> pickers;
    QList<Opening> openings;
};

} // namespace task_editor_views
