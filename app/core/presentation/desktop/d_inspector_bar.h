#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

// The kind of object an inspector panel shows.
enum class DInspectorBarType { project, folder, context };

// The inspector panel that the project, contexts and folders screens place on their right while
// the inspector is switched on: the inspector of the shown object with 8 pixels of space at the
// top, right and bottom. Its width follows the window: a quarter of it, never under 300 (plus the
// margin).
//
// The panel's content comes from the inspector content its window's environment carries (the
// inspector pane with its state holder, which lives and closes with the content); without one the
// panel stays empty.
class DInspectorBar : public QWidget
{
    Q_OBJECT

public:
    // `parent` is where the panel goes, so that the panel finds its window's environment.
    DInspectorBar(DInspectorBarType type, QWidget *parent);

    DInspectorBarType type() const { return m_type; }
    // The environment's content, or null.
    QWidget *content() const { return m_content; }

    // The panel's width for a window width: a quarter of it, at least 300, plus the margin.
    static int widthFor(int windowWidth);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindowWidth();

    DInspectorBarType m_type;
    QWidget *m_content = nullptr;
    QPointer<QWidget> m_watchedWindow;
};
