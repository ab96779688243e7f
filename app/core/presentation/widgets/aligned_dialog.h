#pragma once

#include <QtCore/QMargins>
#include <QtCore/QVariant>
#include <qcoro/qcorotask.h>

#include <functional>

class OverlayRoute;
class QWidget;

// Builds the content of an aligned dialog. It receives the route that will hold it, so that the
// content can close it with a value (`route->close(value)`) and objects that must live exactly as
// long as the dialog can take it as their parent.
using AlignedDialogBuilder = std::function<QWidget *(OverlayRoute *route)>;

// Shows the built content as a dialog placed by the anchor `context`: the point of the content
// named by `followerAlignment` rests on the point of the anchor named by `targetAlignment` (by
// default the content's top centre on the anchor's bottom centre). The content stays inside the
// window: when there is no room on the chosen side it goes to the other side of the anchor, and it
// is then moved inwards as far as needed. A click beside it or Escape closes it with no value; the
// focus goes back to where it was. Completes with the value the dialog is closed with.
// Room a content keeps around its visible box (a shadow, say): the box, not the room, is placed
// as described below, and the room may reach past the window's edge.
void setAlignedDialogOuterMargins(QWidget *content, QMargins margins);
QMargins alignedDialogOuterMargins(const QWidget *content);

QCoro::Task<QVariant> showAlignedDialog(AlignedDialogBuilder builder, QWidget *context,
                                        Qt::Alignment followerAlignment = Qt::AlignTop | Qt::AlignHCenter,
                                        Qt::Alignment targetAlignment = Qt::AlignBottom | Qt::AlignHCenter);
