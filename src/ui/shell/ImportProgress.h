#pragma once

#include "generator/GenStyle.h"

#include <QWidget>

class AppText;
class ImportProgressLine;

// What an import is doing ("import admincompany 300/500") while it runs, learnt from the journal's
// change notifications; nothing otherwise. Under the sign-in form, and above the lists, which
// fill as the first import brings their records in the background.
class ImportProgress : public QWidget {
    Q_OBJECT
public:
    explicit ImportProgress(GenColor color = kColorWhite, QWidget *parent = nullptr);
    QString text() const;

private:
    void show(const QString &line);

    AppText *m_text;
    ImportProgressLine *m_line;
};
