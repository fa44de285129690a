// Every input the fuzzers were seeded with, and every input that ever broke a reader, read
// again by the reader it broke: tests/fuzz/seeds/<reader>/ and tests/fuzz/regressions/<reader>/.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/TestEnvironment.h"

#include <QDirIterator>
#include <QTest>

using namespace duv;

class TestFuzzRegressions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readersTakeKeptInputs_data();
    void readersTakeKeptInputs();
};

void TestFuzzRegressions::readersTakeKeptInputs_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("path");

    const auto targets = fuzz::targets();
    for (qsizetype t = 0; t < qsizetype(targets.size()); ++t) {
        int seeds = 0;
        for (const char* kind : {"seeds", "regressions"}) {
            const QString folder = QStringLiteral(DUV_FUZZ_DIR "/%1/%2").arg(kind, targets[t].name);
            QDirIterator files(folder, QDir::Files);
            while (files.hasNext()) {
                const QString path = files.next();
                QTest::addRow("%s/%s/%s", kind, targets[t].name, qPrintable(files.fileName()))
                    << int(t) << path;
                seeds += kind == QLatin1String("seeds");
            }
        }
        // A reader without a seed would pass here without being read at all.
        QVERIFY2(seeds > 0, targets[t].name);
    }
}

void TestFuzzRegressions::readersTakeKeptInputs()
{
    test::TestEnvironment env;
    QFETCH(int, target);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = file.readAll();
    // A broken promise or a crash ends the run with the reader's message.
    QCOMPARE(fuzz::targets()[target].run(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                         size_t(bytes.size())),
             0);
}

QTEST_GUILESS_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
