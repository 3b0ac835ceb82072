#include "ui/cuttofit.h"

QString cutToFit(QString text, int limit)
{
    text = text.simplified();
    if (text.size() > limit) {
        int kept = limit - 1;
        if (text.at(kept - 1).isHighSurrogate())
            --kept; // never half a surrogate pair
        text = text.left(kept) + QChar(0x2026);
    }
    return text;
}
