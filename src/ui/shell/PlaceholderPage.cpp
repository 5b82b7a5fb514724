/*
 * Builds a stand-alone page that shows one centred message under a title bar whose back arrow pops
 * the page from its stack.
 */
#include "shell/PlaceholderPage.h"

#include "look/AppText.h"
#include "look/Theme.h"
#include "shell/AppScaffold.h"
#include "shell/PageStack.h"
#include "shell/TitleBar.h"

#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(RouteSettings settings, const QString &message, QWidget *parent)
    : Page(std::move(settings), parent) {
    setObjectName(QStringLiteral("placeholderPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // An empty message leaves the page blank, with neither title bar nor text.
    if (message.isEmpty())
        return;
    // The constructor's own settings parameter was moved into Page, so the values are read back
    // through this->settings(). The route name is the title unless list or menu arguments bring a
    // better one.
    QString title = this->settings().name;
    if (const auto *list = std::get_if<GenListArguments>(&this->settings().arguments))
        title = list->tableName;
    else if (const auto *menu = std::get_if<GenMenuArguments>(&this->settings().arguments))
        title = menu->title;
    TitleBar::Inputs inputs;
    inputs.title = title;
    inputs.onBack = [this] {
        if (PageStack *pages = stack())
            pages->pop(this);
    };
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    auto *text = new AppText(message, TextType::primary);
    text->setObjectName(QStringLiteral("placeholderText"));
    text->setTextAlign(GenTextAlign::center);
    column->addWidget(text);
    auto *bar = new TitleBar(inputs);
    layout->addWidget(new AppScaffold(bar, body, {Theme::pageBackground, Theme::pageBackground}, false));
}
