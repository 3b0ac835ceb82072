#ifndef CUTTOFIT_H
#define CUTTOFIT_H

#include <QString>

// A text as one line of the window takes it, mostly one the client sent
// (its messages, names, phases), which may be of any length and run over
// several lines: on one line, cut to `limit` characters with "…", never
// through a surrogate pair.
QString cutToFit(QString text, int limit);

#endif
