#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <utility>

// The captions of the running-item time card, by the kind of the running object and of the
// inspected one.
class IvTimerLocalizationHelper
{
public:
    IvTimerLocalizationHelper();

    // The translated caption of the pair; "time_tracker_title" for a pair outside the table (a
    // correct data store never yields one).
    QString getActiveObjectTitle(QVObjectType running, QVObjectType inspected) const;

private:
    QHash<std::pair<int, int>, QString> m_keys;
};
