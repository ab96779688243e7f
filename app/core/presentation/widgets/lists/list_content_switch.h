#pragma once

class QWidget;

// What the list and grid views share for their empty state.
namespace ListContentSwitch {

// The content shown instead of the rows while there are none: a scrolling area at least as high
// as the space given, holding the header (or an empty box) at the top, the empty view centred with
// `spacing` pixels above and below, and an empty box, the free space spread between them.
QWidget *buildEmptyContent(QWidget *parent, QWidget *header, QWidget *emptyView, int spacing);

// Cross-fades from `outgoing` (may be null) to `incoming` over `durationMs`; `outgoing` is hidden
// at the end.
void crossFade(QWidget *incoming, QWidget *outgoing, int durationMs);

} // namespace ListContentSwitch
