/*
 * Holds the single notifier, created on first use, that language changes signal through.
 */
#include "core/common/localization/localization_notifier.h"

LocalizationNotifier &LocalizationNotifier::instance()
{
    static LocalizationNotifier notifier;
    return notifier;
}
