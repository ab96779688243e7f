#pragma once

#include <QtGui/QFont>
#include <QtWidgets/QLabel>

#include <array>
#include <functional>

// The heights a wrapped label has given for the last few widths, with what they depend on. A label
// whose text is a document (rich or selectable text) lays the whole text out twice for every width
// its layout asks about, and a layout asks the same few widths many times over.
class LabelHeightCache
{
public:
    // The label's height for `width`: remembered, or measured by `measure` and remembered.
    int height(const QLabel &label, int width, const std::function<int(int)> &measure) const
    {
        const Key key { width,          label.text(),   label.font(),     label.contentsMargins(),
                        label.margin(), label.indent(), label.wordWrap(), label.textFormat() };
        for (const Entry &entry : m_entries)
            if (entry.valid && entry.key == key)
                return entry.height;
        const int height = measure(width);
        m_entries[m_next] = { true, key, height };
        m_next = (m_next + 1) % int(m_entries.size());
        return height;
    }

private:
    struct Key
    {
        int width = 0;
        QString text;
        QFont font;
        QMargins contents;
        int margin = 0;
        int indent = 0;
        bool wrap = false;
        Qt::TextFormat format = Qt::AutoText;
        bool operator==(const Key &) const = default;
    };
    struct Entry
    {
        bool valid = false;
        Key key;
        int height = 0;
    };
    mutable std::array<Entry, 4> m_entries;
    mutable int m_next = 0;
};
