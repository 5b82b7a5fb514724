#pragma once

#include "CloudServerProcess.h"
#include "UiTestSupport.h"

#include <QObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// What a window test against the reference cloud starts from: a data directory of its own and
// orvane-cloud seeded with `seed` companies, started once for the whole test (uitest::startCloud);
// after each test function the window is closed and the session ended (uitest::endSession).
class CloudWindowTest : public QObject {
    Q_OBJECT
public:
    explicit CloudWindowTest(int seed) : m_seed(seed) {}

protected:
    QTemporaryDir m_dataDir;
    std::unique_ptr<CloudServerProcess> m_server;
    std::unique_ptr<MainPage> m_window;

private slots:
    void initTestCase() {
        QVERIFY(m_dataDir.isValid());
        const QString failure = uitest::startCloud(m_server, m_dataDir.path(), m_seed);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    void cleanup() { QVERIFY(uitest::endSession(m_window)); }

private:
    int m_seed;
};
