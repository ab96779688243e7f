/*
 * Makes random ids with QUuid, 36 characters long with the hyphens.
 */
#include "core/domain/util/uuid_generator.h"

#include <QtCore/QUuid>

QString newUuidV4()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
