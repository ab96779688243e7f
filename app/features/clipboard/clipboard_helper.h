#pragma once

#include "core/common/required.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ClipboardManager;
class QWidget;

// The paste rules of the lists: for the location the user is looking at (a route path such as
// "/folder/<uuid>"), whether the held object can be pasted there and under which parent. Rules are
// keyed by the location's first segment; a location without a rule takes nothing.
class ClipboardHelper
{
public:
    struct Dependencies
    {
        // The day the daily plan shows.
        std::function<QDateTime()> dailyPlanDate;
        // The default end time of new objects (its hour and minute are used).
        std::function<QCoro::Task<QDateTime>()> defaultEndTime;
    };

    ClipboardHelper(std::shared_ptr<ClipboardManager> manager, Dependencies services);

    // "/" and the first segment: "/folder/abc" gives "/folder", "/daily_plan" itself.
    static QString locationKey(const QString &location);
    // The segment after the route name ("/folder/abc" gives "abc"), or none.
    static std::optional<QString> locationId(const QString &location);

    // Pastes under the location's parent; a location without a rule does nothing.
    QCoro::Task<> pasteTo(QWidget *context, QString location);
    bool canPaste(const QString &location);

private:
    using PasteHandler = std::function<QCoro::Task<>(QString location)>;
    using CanPasteHandler = std::function<bool(const QString &location)>;

    void buildTables();

    Required<ClipboardManager> m_manager;
    Dependencies m_services;
    QHash<QString, PasteHandler> m_pasteHandlers;
    QHash<QString, CanPasteHandler> m_canPasteHandlers;
};
