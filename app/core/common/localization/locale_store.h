#pragma once

#include <QtCore/QString>

#include <optional>

// Where the localisation layer keeps the interface language the user chose, so that the next
// start restores it. The preferences-backed store writes the key "locale" of the preferences file;
// `InMemoryLocaleStore` serves tests and the time before the preferences store is open.
class LocaleStore
{
public:
    virtual ~LocaleStore() = default;

    // The saved locale in its text form ("de", or "de_AT"), none when nothing was saved.
    virtual std::optional<QString> savedLocale() const = 0;
    virtual void saveLocale(const QString &locale) = 0;
};

class InMemoryLocaleStore : public LocaleStore
{
public:
    explicit InMemoryLocaleStore(std::optional<QString> saved = std::nullopt)
        : m_saved(std::move(saved))
    { }

    std::optional<QString> savedLocale() const override { return m_saved; }
    void saveLocale(const QString &locale) override { m_saved = locale; }

private:
    std::optional<QString> m_saved;
};
