#pragma once

#include <QObject>
#include <QString>

// What an import is doing ("import admincompany 300/500") while it runs, read again at every change
// of the journal; "" otherwise. The window's progress line reads the store only through this.
class ImportProgressLine : public QObject {
    Q_OBJECT
public:
    explicit ImportProgressLine(QObject *parent = nullptr);

    QString text() const { return m_text; }

signals:
    void changed(const QString &text);

private:
    void refresh();

    QString m_text;
};
