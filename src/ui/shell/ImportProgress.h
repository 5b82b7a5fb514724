#pragma once

#include <QWidget>

class AppText;

// Under the sign-in form: what the first import is doing ("import admincompany 300/500") while
// it runs, learnt from the journal's change notifications; nothing otherwise.
class ImportProgress : public QWidget {
    Q_OBJECT
public:
    explicit ImportProgress(QWidget *parent = nullptr);
    QString text() const;

private:
    void refresh();

    AppText *m_text;
};
