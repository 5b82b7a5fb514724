#pragma once

#include "shell/Page.h"

// What a route shows while its page is not built yet, or an empty page for "/".
class PlaceholderPage : public Page {
    Q_OBJECT
public:
    PlaceholderPage(RouteSettings settings, const QString &message, QWidget *parent = nullptr);
};
