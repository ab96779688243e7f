#pragma once

#include <QtCore/QList>
#include <QtWidgets/QWidget>

class BorderContainer;
class EditHeader;

// A caption (`EditHeader`) over a bordered box (`BorderContainer`) that holds the children in one
// column.
class TitledContainer : public QWidget
{
    Q_OBJECT

public:
    TitledContainer(const QString &caption, const QList<QWidget *> &children, QWidget *parent = nullptr);

    EditHeader *header() const { return m_header; }
    BorderContainer *box() const { return m_box; }

private:
    EditHeader *m_header;
    BorderContainer *m_box;
};
