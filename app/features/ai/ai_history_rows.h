#pragma once

#include "core/domain/repository/ai_dialog_repository.h"

#include <QtWidgets/QWidget>

#include <functional>

class DeviceSettings;
class QLabel;
class QVContextMenuRegion;
class TapArea;

// Plain text cut with an ellipsis after at most `maxLines` lines.
class AiElidedText : public QWidget
{
    Q_OBJECT

public:
    AiElidedText(QString text, int maxLines, QFont font, QColor color, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setColor(const QColor &color);
    // The lines as drawn at the current width (the last one elided if the text is longer).
    QStringList shownLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList linesFor(int width) const;

    QString m_text;
    int m_maxLines;
    QFont m_font;
    QColor m_color;
};

// What a row offers: open the conversation, delete it, delete all conversations (each deletion
// after a confirmation).
struct AiHistoryRowActions
{
    std::function<void(qint64)> open;
    std::function<void(qint64)> deleteDialog;
    std::function<void()> deleteAllDialogs;
};

// One recent conversation of the start screen: its title in up to two lines and an arrow; tinted
// while its context menu is open.
class AiHistoryItem : public QWidget
{
    Q_OBJECT

public:
    AiHistoryItem(const AiDialogRepository::AiDialogTitle &title, AiHistoryRowActions actions,
                  QWidget *parent = nullptr);

    qint64 dialogId() const { return m_id; }
    TapArea *tapArea() const { return m_tap; }
    QVContextMenuRegion *menuRegion() const { return m_menu; }
    bool isHighlighted() const { return m_highlighted; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_id;
    TapArea *m_tap;
    QVContextMenuRegion *m_menu;
    bool m_highlighted = false;
};

// One row of the history screen: a card 80 high with the title in one line and the change date
// and time in the device's patterns.
class AiHistoryCard : public QWidget
{
    Q_OBJECT

public:
    AiHistoryCard(const AiDialogRepository::AiDialogTitle &title, AiHistoryRowActions actions,
                  const DeviceSettings &deviceSettings, QWidget *parent = nullptr);

    qint64 dialogId() const { return m_id; }
    TapArea *tapArea() const { return m_tap; }
    QVContextMenuRegion *menuRegion() const { return m_menu; }
    AiElidedText *titleText() const { return m_title; }
    QLabel *dateLabel() const { return m_date; }
    bool isHighlighted() const { return m_highlighted; }

    // "Today, 9:41": the long date (relative for today, tomorrow and yesterday) and the time.
    static QString changeDateText(const QDateTime &date, const DeviceSettings &deviceSettings);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_id;
    AiElidedText *m_title;
    QLabel *m_date;
    TapArea *m_tap;
    QVContextMenuRegion *m_menu;
    bool m_highlighted = false;
};

// The context-menu entries of a conversation row, with icons in the dark or the light theme.
QList<class PopupMenuItemData> aiHistoryMenu(qint64 id, const AiHistoryRowActions &actions, bool dark);

// Asks before deleting; `confirmed` runs on "yes".
void confirmAiDeletion(QWidget *context, bool all, std::function<void()> confirmed);
