#pragma once

#include <QtCore/QString>

namespace IntExt {

// 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 111th, 112th.
QString ordinal(qint64 n);

} // namespace IntExt
