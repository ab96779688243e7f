#pragma once

#include <QtWidgets/QWidget>

// The kind of object an inspector panel shows.
enum class DInspectorBarType { project, folder, context };

// The inspector panel that the project, contexts and folders screens place on their right while
// the inspector is switched on: the inspector of the shown object with 8 pixels of space at the
// top, right and bottom.
class DInspectorBar : public QWidget
{
    Q_OBJECT

public:
    explicit DInspectorBar(DInspectorBarType type, QWidget *parent = nullptr);

    DInspectorBarType type() const { return m_type; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DInspectorBarType m_type;
};
