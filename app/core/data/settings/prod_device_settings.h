#pragma once

#include "core/common/device_settings.h"

#include <functional>
#include <optional>

class QLocale;

// The patterns the operating system offers; any of them may be missing.
struct SystemDateTimePatterns
{
    std::optional<QString> date;
    std::optional<QString> mediumDate;
    std::optional<QString> longDate;
    std::optional<QString> fullDate;
    std::optional<QString> time;

    // The patterns of a locale, in Qt's notation.
    static SystemDateTimePatterns fromLocale(const QLocale &locale);
    // The patterns of the system locale (QLocale::system()).
    static SystemDateTimePatterns fromSystemLocale();
};

// Device settings of the running program: the system's patterns after `fetch`, otherwise the
// defaults of the current interface language.
class ProdDeviceSettings : public DeviceSettings
{
public:
    using LanguageCode = std::function<QString()>;
    using PatternSource = std::function<SystemDateTimePatterns()>;

    // `languageCode` gives the current interface language code ("ru", "en", ...);
    // `patternSource` the system's patterns (the system locale unless a test supplies its own).
    explicit ProdDeviceSettings(LanguageCode languageCode, PatternSource patternSource = {});

    QCoro::Task<> fetch() override;

    QString shortDateFormat() const override;
    QString longDateFormat() const override;
    QString timeFormat() const override;
    bool is24hourFormat() const override;
    int firstWeekday() const override;

private:
    bool isRussian() const;

    LanguageCode m_languageCode;
    PatternSource m_patternSource;
    std::optional<QString> m_shortDate;
    std::optional<QString> m_longDate;
    std::optional<QString> m_time;
    std::optional<int> m_firstWeekday;
};
