#pragma once

#include "generator/GenListForm.h"

#include <QDialog>
#include <QList>
#include <QTimer>
#include <memory>

class AppText;
class Button;
class CsvExportRun;
class QCheckBox;
class QLineEdit;
class QProgressBar;

// "Export to CSV…" of a list: the columns to write (all ticked; nothing is remembered), the file,
// then the progress with Cancel while the records are written, a chunk per turn of the event
// loop so that the window goes on answering. The list's search and first controls are those of
// the moment the dialog opened.
class CsvExportDialog : public QDialog {
    Q_OBJECT
public:
    struct Inputs {
        GenListFormPtr definition;
        GenControls firstControls;
        QString searchText;
        qint64 parentId = 0;
        QString parentTableName;
    };

    static CsvExportDialog *open(QWidget *window, Inputs inputs);
    ~CsvExportDialog() override;

    QString statusText() const;
    bool isRunning() const { return m_run != nullptr; }

private:
    CsvExportDialog(QWidget *window, Inputs inputs);
    void chooseFile();
    void start();
    void step();
    void stop(const QString &status, bool failed);

    Inputs m_inputs;
    QList<QCheckBox *> m_columns;
    QLineEdit *m_path = nullptr;
    QProgressBar *m_progress = nullptr;
    AppText *m_status = nullptr;
    Button *m_export = nullptr;
    Button *m_cancel = nullptr;
    Button *m_close = nullptr;
    std::unique_ptr<CsvExportRun> m_run;
    QTimer m_steps;
};
