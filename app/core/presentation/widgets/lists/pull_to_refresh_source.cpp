/*
 * Gives the abstract refresh source its constructor and out-of-line destructor.
 */
#include "core/presentation/widgets/lists/pull_to_refresh_source.h"

PullToRefreshSource::PullToRefreshSource(QObject *parent)
    : QObject(parent)
{ }

PullToRefreshSource::~PullToRefreshSource() = default;
