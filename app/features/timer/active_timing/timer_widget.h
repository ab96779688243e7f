#pragma once

#include "core/domain/model/qv_enums.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class ActiveTimingBloc;
class GlyphButton;
class QLabel;
class QToolButton;
struct ActiveTimingState;

// The face of the floating timer panel, adapting to the height it is given: from 90 pixels the
// title row, from 74 the complete and stop buttons beside the clock; the fold button sits in the
// top right corner of a full face and at the bottom centre of a compact one.
class TimerWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int fullHeight = 74;
    static constexpr int titleHeight = 90;
    static constexpr int titleWidth = 348;
    static constexpr int maxTitleLines = 3;

    TimerWidget(ActiveTimingBloc *bloc, std::function<void()> onModeChange, QWidget *parent = nullptr);

    // The lines the title takes at the panel's title width (bold 16), at most three.
    static int titleLines(const QString &title);

    bool isFull() const { return height() >= fullHeight; }
    bool isTitleShown() const;
    QWidget *completeButton() const;
    QWidget *stopButton() const;
    QToolButton *modeButton() const { return m_mode; }
    QString clockText() const;
    QString titleText() const;

    // Asks for confirmation, then completes the timed object.
    void requestCompletion();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void render(const ActiveTimingState &state);
    void place();

    QPointer<ActiveTimingBloc> m_bloc;
    QVObjectType m_type = QVObjectType::task;
    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_clock;
    GlyphButton *m_complete;
    QWidget *m_completeSpace;
    GlyphButton *m_stop;
    QToolButton *m_mode;
};
