#pragma once

#include <QtCore/QMargins>
#include <QtWidgets/QWidget>

class QLabel;

// The small rounded label above a section of a list.
class ListSectionHeader : public QWidget
{
    Q_OBJECT

public:
    static constexpr QMargins defaultPadding { 8, 10, 0, 4 };

    explicit ListSectionHeader(const QString &title, QMargins padding = defaultPadding,
                               QWidget *parent = nullptr);

    QString title() const;
    QMargins padding() const { return contentsMargins(); }

private:
    class Label;
    Label *m_label;
};
