#include "ui/queuespanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>

#include "ui/queuelabel.h"

namespace {

// A tool tip shows at most this much of a client's name: the client may
// send a name of any length.
constexpr int toolTipNameLimit = 200;

// The headers share the push buttons' face colour so that they read as
// captions against the window background the rows take from the theme.
QLabel *newHeader(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background-color: rgb(76,76,76);"));
    return label;
}

// Tool tips are rich text as soon as one looks like markup: these are rich
// text always, line breaks and all, and the client's names are escaped, so
// that one of them can never be taken for markup.
QString toolTip(const QString &sentence, const QString &clientName = QString())
{
    QString text = QStringLiteral("<p>") + sentence.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    if (!clientName.isEmpty()) {
        const QString shown = clientName.size() > toolTipNameLimit
            ? clientName.left(toolTipNameLimit) + QStringLiteral("…")
            : clientName;
        text += QStringLiteral("<br>") + QueuesPanel::tr("客户端中的名称：%1").toHtmlEscaped().arg(shown.toHtmlEscaped());
    }
    return text + QStringLiteral("</p>");
}

QString offeredToolTip()
{
    return QueuesPanel::tr("客户端目前提供此队列。");
}

QString markToolTip(QueueCatalogue::Mark mark, const QString &clientName)
{
    switch (mark) {
    case QueueCatalogue::Mark::Offered:
        return toolTip(offeredToolTip(), clientName);
    case QueueCatalogue::Mark::SwitchedOff:
        return toolTip(QueuesPanel::tr("客户端目前未开放此队列。"), clientName);
    case QueueCatalogue::Mark::NotAllowed:
        return toolTip(QueuesPanel::tr("此账号不满足此队列的条件。"), clientName);
    case QueueCatalogue::Mark::Unlisted:
        return toolTip(QueuesPanel::tr("客户端的队列列表中没有此队列。"));
    case QueueCatalogue::Mark::NoList:
        break;
    }
    return QString();
}

// Dimmed rows take their colour from a rule of the theme on this property.
void setDimmed(QWidget *label, bool dimmed)
{
    if (label->property("dimmed").toBool() == dimmed)
        return;
    label->setProperty("dimmed", dimmed);
    label->style()->unpolish(label);
    label->style()->polish(label);
}

} // namespace

QueuesPanel::QueuesPanel(QWidget *container)
    : QObject(container)
    , container(container)
    , grid(new QGridLayout) // no parent: setLayout below hands it over
{
    container->setFixedWidth(200);
    int row = 0;
    for (const QueueCatalogue::Group &group : QueueCatalogue::fixedGroups())
        row = addFixedGroup(row, group);
    firstClientRow = row;
    container->setLayout(grid);
}

// Puts a group's header in `row` and its records in the rows after it;
// returns the first row after the group.
int QueuesPanel::addFixedGroup(int row, const QueueCatalogue::Group &group)
{
    grid->addWidget(newHeader(group.title), row, 0);
    grid->addWidget(newHeader(QStringLiteral("ID")), row, 1);
    for (const QueuesInfo &queue : group.queues) {
        ++row;
        QueueLabel *name = newRowLabel(queue.name, queue.id);
        QueueLabel *number = newRowLabel(QString::number(queue.id, 10), queue.id);
        grid->addWidget(name, row, 0);
        grid->addWidget(number, row, 1);
        fixedRows.append({name, number, queue.id});
    }
    return row + 1;
}

QueueLabel *QueuesPanel::newRowLabel(const QString &text, int id)
{
    auto *label = new QueueLabel(text, id);
    connect(label, &QueueLabel::picked, this, &QueuesPanel::picked);
    return label;
}

void QueuesPanel::addSpanningLine(int row, QLabel *label)
{
    label->setWordWrap(true);
    grid->addWidget(label, row, 0, 1, 2);
    clientRows.append(label);
}

QueuesPanel::ClientState QueuesPanel::clientState() const
{
    if (model.hasClientList())
        return ClientState::Listed;
    return model.failure().isEmpty() ? ClientState::None : ClientState::Failed;
}

void QueuesPanel::showClientQueues(const QList<ClientQueue> &queues)
{
    // Rows added to a shown container are shown one by one from the event
    // loop, each a new layout of the whole window: a hundred rows took some
    // 150 ms so. Hidden while they are added, the container shows them all
    // at once; nothing is painted in between.
    const bool shown = container->isVisible();
    if (shown)
        container->hide();
    removeClientRows();
    model.setClientQueues(queues);
    markFixedRows();
    addOfferRows();
    if (shown)
        container->show();
    emit clientStateChanged();
}

// The panel stays the plain list; one line says why there are no marks.
void QueuesPanel::showClientFailure(const QString &reason)
{
    removeClientRows();
    model.setClientFailure(reason);
    markFixedRows();
    auto *line = new QLabel(tr("未能读取客户端的队列列表"));
    line->setObjectName(QStringLiteral("lbl_queuesFailure"));
    line->setToolTip(toolTip(reason));
    addSpanningLine(firstClientRow, line);
    emit clientStateChanged();
}

void QueuesPanel::forgetClient()
{
    if (clientState() == ClientState::None)
        return;
    removeClientRows();
    model.forgetClient();
    markFixedRows();
    emit clientStateChanged();
}

void QueuesPanel::markFixedRows()
{
    for (const FixedRow &row : qAsConst(fixedRows)) {
        const QueueCatalogue::Mark mark = model.mark(row.id);
        const bool dimmed = mark != QueueCatalogue::Mark::NoList && mark != QueueCatalogue::Mark::Offered;
        const QString tip = markToolTip(mark, model.clientName(row.id));
        for (QueueLabel *label : {row.name, row.number}) {
            setDimmed(label, dimmed);
            label->setToolTip(tip);
        }
    }
}

void QueuesPanel::addOfferRows()
{
    const QList<QueuesInfo> offers = model.clientOffers(highestId);
    if (offers.isEmpty())
        return;
    int row = firstClientRow;
    QLabel *title = newHeader(tr("客户端提供"));
    title->setObjectName(QStringLiteral("lbl_title_clientQueues"));
    QLabel *idTitle = newHeader(QStringLiteral("ID"));
    grid->addWidget(title, row, 0);
    grid->addWidget(idTitle, row, 1);
    clientRows << title << idTitle;

    const int shown = std::min(int(offers.size()), maxOfferRows);
    QList<QueueLabel *> names;
    for (int i = 0; i < shown; ++i) {
        const QueuesInfo &queue = offers.at(i);
        QueueLabel *name = newRowLabel(QString(), queue.id);
        // The client's text, never markup.
        name->setTextFormat(Qt::PlainText);
        name->setToolTip(toolTip(offeredToolTip(), queue.name));
        QueueLabel *number = newRowLabel(QString::number(queue.id, 10), queue.id);
        number->setToolTip(name->toolTip());
        ++row;
        grid->addWidget(name, row, 0);
        grid->addWidget(number, row, 1);
        clientRows << name << number;
        names.append(name);
    }
    if (offers.size() > shown) {
        auto *more = new QLabel(tr("另有 %n 个客户端提供的队列未列出", nullptr, offers.size() - shown));
        more->setObjectName(QStringLiteral("lbl_clientQueuesMore"));
        addSpanningLine(row + 1, more);
    }

    // A name longer than its column has is cut short with "…", and the
    // tool tip holds it whole: the panel keeps its width.
    const int budget = nameWidthBudget();
    for (int i = 0; i < names.size(); ++i) {
        QueueLabel *name = names.at(i);
        const QString full = offers.at(i).name.isEmpty() ? tr("（无名称）") : offers.at(i).name;
        name->ensurePolished();
        name->setText(name->fontMetrics().elidedText(full, Qt::ElideRight, budget));
    }
}

// The width a name may take: the container's, less the grid's margins, the
// gap between the columns and the widest number.
int QueuesPanel::nameWidthBudget() const
{
    int numberWidth = 0;
    for (int i = 0; i < grid->count(); ++i) {
        QWidget *widget = grid->itemAt(i)->widget();
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        if (widget && column == 1) {
            widget->ensurePolished();
            numberWidth = std::max(numberWidth, widget->sizeHint().width());
        }
    }
    int left, top, right, bottom;
    grid->getContentsMargins(&left, &top, &right, &bottom);
    int spacing = grid->horizontalSpacing();
    if (spacing < 0)
        spacing = container->style()->layoutSpacing(QSizePolicy::Label, QSizePolicy::Label, Qt::Horizontal);
    return container->width() - left - right - std::max(0, spacing) - numberWidth;
}

void QueuesPanel::removeClientRows()
{
    // Deleted at once, so that the grid forgets them before new rows come.
    qDeleteAll(clientRows);
    clientRows.clear();
}

QueuesPanel *populateQueuesPanel(QWidget *container)
{
    return new QueuesPanel(container);
}
