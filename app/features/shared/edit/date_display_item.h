#pragma once

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class EditHeader;
class ElidedLabel;
class GlyphView;
class TapArea;

// A date field of the task and project editors: an optional caption, then a bordered row with the
// label (one line, ellipsis, taking the free width) and at its end the formatted date or, while
// the date is not set, the plus glyph (24, accent colour). A tap anywhere on the row, or Space or
// Enter while it has the focus, runs the callback (which opens the date-time picker).
//
// Callers format the value with "date_time_format" ("date" without relative words, "time").
class DateDisplayItem : public QWidget
{
    Q_OBJECT

public:
    DateDisplayItem(std::optional<QString> title, const QString &label, std::optional<QString> value,
                    std::function<void()> onTap, QWidget *parent = nullptr);

    void setValue(std::optional<QString> value);
    std::optional<QString> value() const { return m_valueText; }
    bool hasCaption() const { return m_header != nullptr; }
    // Whether the plus glyph stands in for a missing value.
    bool showsPlus() const;
    TapArea *tapArea() const { return m_area; }

private:
    QString m_label;
    std::optional<QString> m_valueText;
    EditHeader *m_header = nullptr;
    ElidedLabel *m_value;
    GlyphView *m_plus;
    TapArea *m_area;
};
