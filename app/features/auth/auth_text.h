#pragma once

#include "core/common/localization/localization.h"

// The translated text of the account pages under `key`.
inline QString authText(const char *key)
{
    return translate(QString::fromLatin1(key));
}
