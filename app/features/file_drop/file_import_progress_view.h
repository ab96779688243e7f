#pragma once

#include "features/shared/file_drop/file_import_dependencies.h"

#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;
class QTimer;

// The progress of a file import at the bottom of the window: the file name, "2 / 5" and a bar.
// It appears only when an import takes longer than half a second and goes when it ends.
class FileImportProgressView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int showDelayMs = 500;

    explicit FileImportProgressView(QWidget *parent);

    void report(const FileImportProgress &progress);
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QLabel *m_label;
    QProgressBar *m_bar;
    QTimer *m_delay;
};
