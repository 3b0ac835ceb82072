#ifndef WRAPPEDLABEL_H
#define WRAPPEDLABEL_H

#include <QLabel>

// A word-wrapped label that keeps room for all of its lines. A window's
// layout gives a wrapped label no more than its minimum, which Qt reckons
// without the width it will have; at a narrow window the last lines of a
// long text would be cut off. This one asks, as its minimum, for the height
// its text needs at the width it has now, and asks again when either
// changes.
class WrappedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WrappedLabel(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // setText() is not virtual: the owner calls this instead.
    void setWrappedText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
};

#endif
