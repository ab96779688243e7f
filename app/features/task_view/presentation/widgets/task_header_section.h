#pragma once

#include "core/presentation/widgets/linked_text.h"

#include <optional>

// The title at the head of the card and of its sheets: selectable, bold, 22 points, with tappable
// links; an absent title shows as empty, a longer one than the task editor takes shows cut.
class TaskHeaderSection : public LinkedText
{
    Q_OBJECT

public:
    static constexpr int kTitleSize = 22;
    // The most characters of a title shown: as many as the task editor takes.
    static constexpr int kMaxShownTitleLength = 500;

    explicit TaskHeaderSection(const std::optional<QString> &title, QWidget *parent = nullptr);
};
