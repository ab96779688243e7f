#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtWidgets/QLabel>

// A text with every occurrence of the search text drawn bold in the accent blue. Occurrences are
// found case-insensitively from left to right, each after the end of the previous one. The text
// and the search text are escaped before spans are added, so user text is always shown literally.
class HighlightedText : public QLabel
{
    Q_OBJECT

public:
    static constexpr QRgb highlightColor = 0xFF66A1FF;

    struct Span
    {
        QString text;
        bool highlighted = false;
        bool operator==(const Span &other) const = default;
    };

    // `pixelSize`, `weight` and `color` are the base style of the parts between the hits.
    HighlightedText(const QString &text, const QString &searchText, int pixelSize, QFont::Weight weight,
                    QColor color, QWidget *parent = nullptr);

    static QList<Span> spans(const QString &text, const QString &searchText);
    // The rich text of the label.
    static QString html(const QString &text, const QString &searchText);
};
