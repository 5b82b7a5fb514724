/*
 * Sets up the application window: it owns the Navigator, supplies the route table that turns names
 * into pages, and publishes a navigator key for code that has no page at hand. Window-wide
 * shortcuts are passed to whichever page is on top. The constructor pushes the initial route last,
 * when the key and the shortcuts are in place.
 */
#include "shell/MainPage.h"

#include "look/AccessibleControl.h"
#include "screens/AppSession.h"
#include "screens/FirstFormNavigation.h"
#include "screens/SessionRenewal.h"
#include "shell/GenFormPage.h"
#include "shell/GenListPage.h"
#include "shell/GenMenuPage.h"
#include "shell/Navigator.h"
#include "shell/PlaceholderPage.h"
#include "shell/SearchEverythingDialog.h"
#include "shell/SignInAgainDialog.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// navigatorKey for code without a screen at hand: forwards to the stack of the shown frame.
class NavigatorKey : public AppNavigator {
public:
    void push(RouteSettings settings) override {
        // The stack is looked up on each call, so a key that outlives the frame does nothing
        // instead of using a deleted stack.
        if (Navigator *nav = Navigator::current())
            nav->push(std::move(settings));
    }
    void pushAndRemoveAll(RouteSettings settings) override {
        if (Navigator *nav = Navigator::current())
            nav->pushAndRemoveAll(std::move(settings));
    }
    bool exists() const override { return Navigator::current() != nullptr; }
};
} // namespace

// Pages are made without a parent; Navigator::addPage() places them on the stack. The login route
// builds its own arguments and ignores those in the settings, and an unknown name gives a
// placeholder page, not null.
Page *MainPage::generateRoute(const RouteSettings &settings) {
    if (settings.name == kRouteLogin)
        return new GenFormPage(getInitGenArguments(QStringLiteral("Login"), QStringLiteral("Login")));
    if (settings.name == QLatin1String("/"))
        return new PlaceholderPage(settings, QString());
    if (settings.name == kRouteGenForm)
        return new GenFormPage(settings);
    if (settings.name == kRouteGenMenu)
        return new GenMenuPage(settings);
    if (settings.name == kRouteGenList)
        return new GenListPage(settings);
    return new PlaceholderPage(settings, QStringLiteral("This screen is not built yet."));
}

MainPage::MainPage(const InitAppData &data, QWidget *parent)
    : QWidget(parent), m_stack(new Navigator(&MainPage::generateRoute, this)),
      m_navigatorKey(std::make_shared<NavigatorKey>()) {
    setObjectName(QStringLiteral("mainPage"));
    AccessibleControl::install();
    setWindowTitle(QStringLiteral("Orvane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    // Installed before the first push, so that the initial page can already navigate through the
    // key.
    AppNavigator::setNavigatorKey(m_navigatorKey);
    addPageKeys();
    // The cloud no longer knows the session: the password is asked for over whatever page is shown.
    connect(&SessionRenewal::instance(), &SessionRenewal::asked, this,
            [this] { SignInAgainDialog::open(this); });
    m_stack->push({data.initialRoute, {}});
}

void MainPage::addPageKeys() {
    const QList<std::pair<QKeySequence, PageKey>> keys{
        {QKeySequence(Qt::Key_Escape), PageKey::back}, {QKeySequence::Save, PageKey::save},
        {QKeySequence::Find, PageKey::search},         {QKeySequence(Qt::Key_Slash), PageKey::search},
        {QKeySequence(Qt::Key_F5), PageKey::refresh},
    };
    for (const auto &[sequence, key] : keys) {
        auto *shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, [this, key = key] {
            // The top page is looked up at the key press, since pages come and go after the
            // shortcuts are made.
            if (Page *top = m_stack->top())
                top->onKey(key);
        });
    }
    // Ctrl+K: the search over every kind of record, once someone is signed in.
    auto *searchEverything = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), this);
    connect(searchEverything, &QShortcut::activated, this, [this] {
        if (AppSession::isSignedIn())
            SearchEverythingDialog::open(this, m_stack);
    });
}

MainPage::~MainPage() {
    // Cleared only if it is still this window's key, so that a window created later keeps its own.
    // This runs before the child Navigator is destroyed and completes its waiting callers.
    if (AppNavigator::navigatorKey() == m_navigatorKey)
        AppNavigator::setNavigatorKey(nullptr);
}
