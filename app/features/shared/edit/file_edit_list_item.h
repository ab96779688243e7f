#pragma once

#include "features/shared/edit/file_display_data.h"

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;

// The row with which the editors list an attached document: the file-type icon, the name over the
// size, and a close icon that calls `onRemove` (the row itself removes nothing). `secondLine`
// replaces the size text (the audio notes show their duration there).
class FileEditListItem : public QWidget
{
    Q_OBJECT

public:
    FileEditListItem(FileDisplayData file, std::function<void()> onRemove, QWidget *parent = nullptr,
                     std::optional<QChar> icon = std::nullopt,
                     std::optional<QString> secondLine = std::nullopt);

    QString nameText() const;
    QString sizeText() const;
    QWidget *removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_name;
    QLabel *m_size;
    QWidget *m_remove;
};
