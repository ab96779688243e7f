#pragma once

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class AudioLevelStream;
class QVariantAnimation;

// The input level as a row of bars drawn from the right edge: the newest sample at the right end,
// older ones moving left. Starts with 50 bars of silence; keeps only the bars it can show.
class Audiowave : public QWidget
{
    Q_OBJECT

public:
    explicit Audiowave(AudioLevelStream *stream, QWidget *parent = nullptr);

    // Height of the bar of a sample: 640 over the level's magnitude held to 1..160.
    static double barHeight(double decibels);

    void addSample(double decibels);
    const QList<double> &samples() const { return m_samples; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int visibleBars() const;

    QList<double> m_samples; // newest first, as magnitudes
    QVariantAnimation *m_insertion;
};
