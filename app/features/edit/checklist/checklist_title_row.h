#pragma once

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLabel;

// The caption over a list of checklist items: the glyph and the caption, both in the accent colour.
class ChecklistTitleRow : public QWidget
{
    Q_OBJECT

public:
    ChecklistTitleRow(QChar glyph, const QString &caption, QWidget *parent = nullptr);

    QString caption() const;

private:
    QLabel *m_caption;
};
