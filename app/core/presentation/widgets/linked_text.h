#pragma once

#include "core/presentation/widgets/label_height_cache.h"
#include "core/presentation/widgets/text_style.h"

#include <QtWidgets/QLabel>

#include <optional>

struct LinkifyElement;

// Plain text whose web addresses, e-mail addresses and other-scheme addresses are links that open
// outside the application. The text is never read as markup.
class LinkedText : public QLabel
{
    Q_OBJECT

public:
    explicit LinkedText(const std::optional<QString> &text, std::optional<TextStyle> style = std::nullopt,
                        bool selectable = false, QWidget *parent = nullptr);

    void setLinkedText(const std::optional<QString> &text);
    // The addresses the links open, in order.
    QStringList linkUrls() const;
    // The text as shown, without markup.
    QString shownText() const;

    int heightForWidth(int width) const override;

    // What an element shows: web addresses without "http://" or "https://", e-mail addresses
    // without "mailto:".
    static QString shownElementText(const LinkifyElement &element);

private:
    void render();

    QString m_text;
    TextStyle m_style;
    LabelHeightCache m_heights;
};
