#pragma once

#include <QtCore/QString>

// A new version-4 UUID as text without braces.
QString newUuidV4();
