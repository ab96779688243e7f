#pragma once

#include "core/presentation/widgets/lists/list_item_info.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QLabel;

// The strip of one timing row: start, arrow, stop, duration and the edit button.
class TimingStrip : public QWidget
{
    Q_OBJECT

public:
    // The timeline's strip and the one of an object's timings list.
    enum class Form { timeline, timingsList };

    TimingStrip(Form form, std::shared_ptr<const TimingItemInfo> row, int position,
                std::function<void()> onEdit, QWidget *parent = nullptr);

    // Whether the row shows the live duration: the first row of a live page when it is the running
    // timing; in the timeline only one that started today.
    static bool showsLive(Form form, const TimingItemInfo &row, int position, bool live);

    // The page's live duration text and flag changed.
    void setLive(const QString &liveDuration, bool live);
    QString durationText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Form m_form;
    std::shared_ptr<const TimingItemInfo> m_row;
    int m_position;
    QLabel *m_duration;
};
