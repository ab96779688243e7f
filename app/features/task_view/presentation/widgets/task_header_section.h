#pragma once

#include "core/presentation/widgets/linked_text.h"

#include <optional>

// The title at the head of the card and of its sheets: selectable, bold, 22 points, with tappable
// links; an absent title shows as empty.
class TaskHeaderSection : public LinkedText
{
    Q_OBJECT

public:
    static constexpr int kTitleSize = 22;

    explicit TaskHeaderSection(const std::optional<QString> &title, QWidget *parent = nullptr);
};
