#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

class GlyphView;
class QLabel;
class TapArea;

// One row of the plain-context control: the leading icon, the title (bold, the remaining width) and
// the trailing icon, in an editor row. A tap on the row runs the row action (none: nothing); a tap
// on the trailing icon runs the trailing action, or the row action when there is none.
class ContextItem : public QWidget
{
    Q_OBJECT

public:
    ContextItem(const QString &uuid, QChar leadingIcon, QChar trailingIcon, const QString &title,
                std::function<void()> onTap, std::function<void()> onTrailingTap, bool withDivider = false,
                QWidget *parent = nullptr);

    QString uuid() const { return m_uuid; }
    QString title() const;
    QChar leadingIcon() const;
    TapArea *rowArea() const { return m_row; }
    TapArea *trailingArea() const { return m_trailing; }

private:
    QString m_uuid;
    GlyphView *m_leading;
    QLabel *m_title;
    TapArea *m_row;
    TapArea *m_trailing;
};

// The last row of the plain-context control, which opens the picker: a `ContextItem` without uuid.
class AddListItem : public ContextItem
{
    Q_OBJECT

public:
    AddListItem(QChar leadingIcon, QChar trailingIcon, const QString &title, std::function<void()> onTap,
                QWidget *parent = nullptr);
};
