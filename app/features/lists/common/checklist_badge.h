#pragma once

#include <QtWidgets/QWidget>

class GlyphView;
class QLabel;

// The chip with the number of checklist items of a task. It has no action.
class ChecklistBadge : public QWidget
{
    Q_OBJECT

public:
    ChecklistBadge(int count, bool grayed, QWidget *parent = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();

    bool m_grayed;
    GlyphView *m_glyph;
    QLabel *m_text;
};
