#include "core/presentation/bloc/bloc_base.h"

BlocBase::BlocBase(QObject *parent)
    : QObject(parent)
{ }

BlocBase::~BlocBase() = default;

void BlocBase::markClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT closed();
}
