#pragma once

#include "core/common/qv_exception.h"

// A query that filters by object states was given none.
class StateListEmptyError : public QVException
{
public:
    StateListEmptyError()
        : QVException(QStringLiteral("At least one state must be set to perform this query!"))
    { }
};

// A query of occurrence events was given no event type.
class EventTypeSetEmptyError : public QVException
{
public:
    EventTypeSetEmptyError()
        : QVException(QStringLiteral("At least one type must be set to perform this query!"))
    { }
};

// An operation asked for a kind or a variant that the data layer does not have.
class UnimplementedError : public QVException
{
public:
    using QVException::QVException;
};

// An update of a stored object found no row with its internal id and uuid.
class ObjectNotFoundException : public QVException
{
public:
    using QVException::QVException;
};
