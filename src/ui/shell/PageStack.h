#pragma once

#include "generator/GenArguments.h"

#include <QCoro/QCoroTask>
#include <QVariant>

class Page;

// What a page may ask of the stack that holds it. The stack builds its pages and hands itself to
// each; a page and its host reach the stack only through this, so that neither knows the navigator.
class PageStack {
public:
    virtual ~PageStack() = default;

    // Completes with the result the pushed page was closed with.
    virtual QCoro::Task<QVariant> push(RouteSettings settings) = 0;
    // Closes the page, handing the result to whoever pushed it.
    virtual void pop(Page *page, const QVariant &result = QVariant()) = 0;
    // The page has a page below it.
    virtual bool canPop(const Page *page) const = 0;

protected:
    PageStack() = default;
    PageStack(const PageStack &) = default;
    PageStack &operator=(const PageStack &) = default;
};
