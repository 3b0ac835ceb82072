#include "app/version.h"

// The project's version (CMakeLists.txt): the one source that the Windows
// version resource and the packages take theirs from too.
const QString appVersion = QStringLiteral(VANTOREL_VERSION);
