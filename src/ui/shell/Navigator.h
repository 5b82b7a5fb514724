#pragma once

#include "generator/GenArguments.h"
#include "shell/PageStack.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class Page;
class QStackedLayout;

// Completion of one pushed page: set once, when the page leaves the stack.
class PageResult : public QObject {
    Q_OBJECT
public:
    bool done = false;
    QVariant value;

    void finish(const QVariant &result);

signals:
    void finished(const QVariant &result);
};

// The application's navigation stack. push() completes with the result the page was closed with
// (an invalid QVariant when it was removed without one); every removed page completes, so no
// caller waits forever.
class Navigator : public QWidget, public PageStack {
    Q_OBJECT
public:
    using RouteBuilder = std::function<Page *(const RouteSettings &)>;

    explicit Navigator(RouteBuilder builder, QWidget *parent = nullptr);
    ~Navigator() override;

    QCoro::Task<QVariant> push(RouteSettings settings) override;
    // Pushes the route and removes every page below it.
    QCoro::Task<QVariant> pushAndRemoveAll(RouteSettings settings);
    // Closes the page (normally the top one), handing the result to whoever pushed it.
    void pop(Page *page, const QVariant &result = QVariant()) override;

    // The page has a page below it.
    bool canPop(const Page *page) const override;
    Page *top() const;
    QList<Page *> pages() const;

    // navigatorKey: the application's stack, or null while the frame is not shown.
    static Navigator *current();

signals:
    void topChanged(Page *page);

private:
    struct Entry {
        QPointer<Page> page;
        std::shared_ptr<PageResult> result;
    };

    std::shared_ptr<PageResult> addPage(RouteSettings settings);
    void removeEntry(qsizetype index, const QVariant &result);
    void showTop();
    static QCoro::Task<QVariant> awaitResult(std::shared_ptr<PageResult> result);

    RouteBuilder m_routeBuilder;
    QStackedLayout *m_stack;
    QList<Entry> m_entries;
};
