/*
 * Three events with the same fields, told apart only by their type, which the holder tests to
 * choose the status to set. The field names must stay alike, since toString reads them through one
 * generic lambda, and the order of the variant's alternatives selects the name it prints.
 */
#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QString>

#include <variant>

// The status changes that the context menus ask the app-wide ObjectStatusChangeBloc for.
struct OSCActivateEvent
{
    QVObjectType objectType = QVObjectType::task;
    QString objectUuid;
    friend bool operator==(const OSCActivateEvent &, const OSCActivateEvent &) = default;
};

struct OSCCancelEvent
{
    QVObjectType objectType = QVObjectType::task;
    QString objectUuid;
    friend bool operator==(const OSCCancelEvent &, const OSCCancelEvent &) = default;
};

struct OSCArchiveEvent
{
    QVObjectType objectType = QVObjectType::task;
    QString objectUuid;
    friend bool operator==(const OSCArchiveEvent &, const OSCArchiveEvent &) = default;
};

using ObjectStatusChangeEvent = std::variant<OSCActivateEvent, OSCCancelEvent, OSCArchiveEvent>;

// "ObjectStatusChangeEvent.activate(objectType: QVObjectType.task, objectUuid: …)", for logs.
QString toString(const ObjectStatusChangeEvent &event);
