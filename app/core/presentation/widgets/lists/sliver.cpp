/*
 * Supplies the defaults: one row kind, animated changes and an ignored available width.
 */
#include "core/presentation/widgets/lists/sliver.h"

Sliver::Sliver(QObject *parent)
    : QObject(parent)
{ }

Sliver::~Sliver() = default;

quintptr Sliver::rowKind(int) const
{
    return 0;
}

bool Sliver::animatesChanges() const
{
    return true;
}

void Sliver::setAvailableWidth(int)
{ }
