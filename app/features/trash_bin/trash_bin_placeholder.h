#pragma once

#include <QtWidgets/QWidget>

// What an empty trash shows: "trash_is_empty" in the middle.
class TrashBinPlaceholder : public QWidget
{
    Q_OBJECT

public:
    explicit TrashBinPlaceholder(QWidget *parent = nullptr);
};
