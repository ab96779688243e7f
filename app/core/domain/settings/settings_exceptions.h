#pragma once

#include "core/common/qv_exception.h"

// Errors of the settings. The value of a setting never appears in a message.

// A member was used before `init`, or `init` was called a second time.
class SettingsStateException : public QVException
{
public:
    using QVException::QVException;
};

// The value stored under a key has another kind than the key holds (a text under a boolean key).
class SettingTypeException : public QVException
{
public:
    using QVException::QVException;
};

// A stored number lies outside the range its setting can represent.
class SettingRangeException : public QVException
{
public:
    using QVException::QVException;
};

// The preferences file could not be read or written.
class PreferencesStoreException : public QVException
{
public:
    using QVException::QVException;
};

// A member that the settings of the "test" environment do not provide.
class SettingNotImplementedException : public QVException
{
public:
    using QVException::QVException;
};
