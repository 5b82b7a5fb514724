/*
 * Lets the user pick columns and a file, then writes a list to CSV in steps driven by the event
 * loop. start() checks the input and builds the run, a timer calls step() until the run reports no
 * more, and stop() is the common way out for bad input, cancelling, failure and success. A
 * non-null m_run marks an export as running: start() sets it and stop() clears it.
 */
#include "shell/CsvExportDialog.h"

#include "base/Failure.h"
#include "base/TS.h"
#include "controls/Button.h"
#include "generator/CsvExportRun.h"
#include "local/LogService.h"
#include "look/AppText.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 560;
constexpr int kColumnsPerRow = 3;

// A progress bar counts in int: a count of records, at least 1, within that.
int progressMaximum(qint64 records) {
    // The lower bound matters because QProgressBar shows a busy indicator when its minimum and
    // maximum are both 0. An empty list gives 1, and 3000000000 records give 2147483647.
    return int(std::clamp<qint64>(records, 1, std::numeric_limits<int>::max()));
}

QString defaultPath(const QString &table) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(table + QStringLiteral(".csv"));
}
} // namespace

CsvExportDialog *CsvExportDialog::open(QWidget *window, Inputs inputs) {
    auto *dialog = new CsvExportDialog(window, std::move(inputs));
    // The qualified name is needed because this static open() hides the one of QDialog. The call
    // returns at once, and the returned pointer lasts only until the dialog closes, since
    // WA_DeleteOnClose is set.
    dialog->QDialog::open();
    return dialog;
}

CsvExportDialog::CsvExportDialog(QWidget *window, Inputs inputs)
    : QDialog(window), m_inputs(std::move(inputs)) {
    setObjectName(QStringLiteral("csvExportDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(TS::l(QStringLiteral("Export to CSV")));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(kWidth);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);

    auto *columnsTitle = new AppText(TS::l(QStringLiteral("Columns")), TextType::primary, this);
    column->addWidget(columnsTitle);
    auto *boxes = new QWidget;
    auto *grid = new QGridLayout(boxes);
    grid->setContentsMargins(0, 0, 0, 0);
    const QStringList names = m_inputs.definition->genListExportColumns();
    for (qsizetype i = 0; i < names.size(); ++i) {
        auto *box = new QCheckBox(names[i], boxes);
        box->setObjectName(QStringLiteral("column_") + names[i]);
        box->setAccessibleName(names[i]);
        box->setChecked(true);
        // Fills row by row: with three boxes to a row, index 4 lands in row 1, column 1.
        grid->addWidget(box, int(i / kColumnsPerRow), int(i % kColumnsPerRow));
        m_columns.append(box);
    }
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("csvColumns"));
    scroll->setAccessibleName(TS::l(QStringLiteral("Columns")));
    scroll->setWidget(boxes);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Fits the boxes up to a limit and scrolls beyond it: a height hint of 100 gives 104, one of
    // 400 gives 260.
    scroll->setFixedHeight(std::min(boxes->sizeHint().height() + 4, 260));
    column->addWidget(scroll);

    auto *fileRow = new QHBoxLayout;
    auto *fileLabel = new QLabel(TS::l(QStringLiteral("File")), this);
    m_path = new QLineEdit(defaultPath(m_inputs.definition->name), this);
    m_path->setObjectName(QStringLiteral("csvFile"));
    m_path->setAccessibleName(TS::l(QStringLiteral("File")));
    fileLabel->setBuddy(m_path);
    auto *choose = new QPushButton(TS::l(QStringLiteral("Choose…")), this);
    choose->setObjectName(QStringLiteral("csvChooseFile"));
    choose->setAccessibleName(TS::l(QStringLiteral("Choose…")));
    connect(choose, &QPushButton::clicked, this, [this] { chooseFile(); });
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_path, 1);
    fileRow->addWidget(choose);
    column->addLayout(fileRow);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("csvProgress"));
    m_progress->setAccessibleName(TS::l(QStringLiteral("Records written")));
    m_progress->hide();
    column->addWidget(m_progress);
    m_status = new AppText(QString(), TextType::primary, this);
    m_status->setObjectName(QStringLiteral("csvStatus"));
    m_status->setMaxLines(4);
    m_status->setTextAlign(GenTextAlign::left);
    m_status->hide();
    column->addWidget(m_status);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    m_export =
        new Button(Button::Type::main, QStringLiteral("btnCsvExport"), TS::l(QStringLiteral("Export")), this);
    m_export->setClickHandler([this] { start(); });
    m_cancel = new Button(Button::Type::other, QStringLiteral("btnCsvCancel"),
                          TS::l(QStringLiteral("Cancel")), this);
    // During a run this ends the export but leaves the dialog open to show the message; otherwise
    // it closes the dialog.
    m_cancel->setClickHandler([this] {
        if (m_run)
            stop(TS::l(QStringLiteral("Export cancelled: no file was written.")), false);
        else
            reject();
    });
    m_close =
        new Button(Button::Type::main, QStringLiteral("btnCsvClose"), TS::l(QStringLiteral("Close")), this);
    m_close->setClickHandler([this] { accept(); });
    m_close->hide();
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);
    buttons->addStretch();
    column->addLayout(buttons);

    // With an interval of 0 the timer fires once pending events are handled, so a click on Cancel
    // gets its turn between two steps.
    m_steps.setInterval(0);
    connect(&m_steps, &QTimer::timeout, this, [this] { step(); });
}

// Defined here because the header only declares CsvExportRun, and unique_ptr needs the complete
// type to delete it.
CsvExportDialog::~CsvExportDialog() = default;

QString CsvExportDialog::statusText() const {
    return m_status->isVisible() ? m_status->text() : QString();
}

void CsvExportDialog::chooseFile() {
    const QString chosen =
        QFileDialog::getSaveFileName(this, TS::l(QStringLiteral("Export to CSV")), m_path->text(),
                                     TS::l(QStringLiteral("CSV files (*.csv)")));
    if (!chosen.isEmpty())
        m_path->setText(chosen);
}

// Input errors go to stop() while m_run is still null, which keeps the dialog usable for another
// try. The controls are locked only once the run exists.
void CsvExportDialog::start() {
    if (m_run)
        return;
    QStringList chosen;
    for (const QCheckBox *box : std::as_const(m_columns))
        if (box->isChecked())
            chosen.append(box->text());
    if (chosen.isEmpty()) {
        stop(TS::l(QStringLiteral("Choose at least one column.")), true);
        return;
    }
    const QString path = m_path->text().trimmed();
    if (path.isEmpty()) {
        stop(TS::l(QStringLiteral("Choose a file.")), true);
        return;
    }
    // m_run is assigned after both the rows and the run are built, so a Failure from either leaves
    // it null and stop() treats the export as one that never ran.
    try {
        std::unique_ptr<GenListExport> rows = m_inputs.definition->genListExport(
            m_inputs.firstControls, m_inputs.searchText, chosen, m_inputs.parentId, m_inputs.parentTableName);
        if (!rows)
            throw Failure(TS::l(QStringLiteral("This list cannot be exported.")));
        m_run = std::make_unique<CsvExportRun>(std::move(rows), path);
    } catch (const Failure &failed) {
        stop(failed.message(), true);
        return;
    }
    for (QCheckBox *box : std::as_const(m_columns))
        box->setEnabled(false);
    // Locked for the whole run, because step() reads the field again for its closing message.
    m_path->setEnabled(false);
    m_export->setButtonEnabled(false);
    m_progress->setRange(0, progressMaximum(m_run->total()));
    m_progress->setValue(0);
    m_progress->show();
    m_status->hide();
    m_steps.start();
}

void CsvExportDialog::step() {
    if (!m_run)
        return;
    // Exceptions must not escape into Qt's event loop. Both kinds end in stop(), which also halts
    // the timer; a Failure shows its own message, while other exceptions are logged and show a
    // general one.
    try {
        const bool more = m_run->step();
        const qint64 written = m_run->written();
        // If the count passes the total, the maximum grows with it: a total of 100 with 120
        // written gives 120.
        m_progress->setMaximum(progressMaximum(std::max(m_run->total(), written)));
        m_progress->setValue(int(std::min<qint64>(written, m_progress->maximum())));
        if (!more) {
            const QString done = TS::singular(written) ? TS::l(QStringLiteral("%1 record written to %2"))
                                                       : TS::l(QStringLiteral("%1 records written to %2"));
            stop(done.arg(written).arg(QDir::toNativeSeparators(m_path->text().trimmed())), false);
        }
    } catch (const Failure &failed) {
        stop(failed.message(), true);
    } catch (const std::exception &fault) {
        LogService::error(QStringLiteral("CSV export: ") + QString::fromUtf8(fault.what()));
        stop(TS::l(QStringLiteral("The export failed; no file was written.")), true);
    }
}

void CsvExportDialog::stop(const QString &status, bool failed) {
    m_steps.stop();
    // Noted before the reset below, because the choice between another try and a closing dialog
    // depends on it.
    const bool ran = m_run != nullptr;
    if (m_run && !m_run->finished())
        m_run->cancel();
    m_run.reset();
    m_status->setText(status);
    // A dialog takes the height its layout asks for without wrapping: the lines are counted at
    // the dialog's width, or the message would lie over the rows above it.
    m_status->setMinimumHeight(m_status->heightForWidth(kWidth - 48));
    m_status->setRole(failed ? TextType::error : TextType::primary);
    m_status->show();
    if (!ran || failed) {
        // Another try may follow with other columns or another file.
        for (QCheckBox *box : std::as_const(m_columns))
            box->setEnabled(true);
        m_path->setEnabled(true);
        m_export->setButtonEnabled(true);
        m_progress->hide();
        return;
    }
    // Reached after a completed or a cancelled run. Of the three buttons only Close is left, so
    // another export needs a new dialog.
    m_export->hide();
    m_cancel->hide();
    m_close->show();
}
