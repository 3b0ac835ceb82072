#ifndef MARKINGTRANSLATOR_H
#define MARKINGTRANSLATOR_H

#include <QString>
#include <QTranslator>

// Answers every text of one context with a mark and the text: a text
// shown with the mark went through the application's translator, in that
// context.
class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(const char *context)
        : context(context)
    {
    }

    // `text` as this translator answers it.
    static QString marked(const QString &text) { return QStringLiteral("T:") + text; }

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, this->context) != 0)
            return QString();
        return marked(QString::fromUtf8(sourceText));
    }

private:
    const char *context;
};

#endif
