#include "app/version.h"

const QString appVersion = QStringLiteral("1.3.0.0");
