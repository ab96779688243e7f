#pragma once

#include "core/common/qv_exception.h"

// A result row lacks a required value, or holds a value of the wrong kind (text where a number is
// expected or the reverse), or a stored structure has the wrong shape.
class RowTypeException : public QVException
{
public:
    using QVException::QVException;
};

// A stored text cannot be decoded (not Base64, not UTF-8, not JSON).
class RowFormatException : public QVException
{
public:
    using QVException::QVException;
};

// A table name that is empty, or a code outside its list.
class RowRangeException : public QVException
{
public:
    using QVException::QVException;
};
