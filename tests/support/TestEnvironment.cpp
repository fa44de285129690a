/*
 * Builds a throwaway folder tree and points the process's home, XDG and drive variables at it, so
 * that paths resolved later from those variables land inside it. An environment must therefore
 * exist before the code under test asks for a path. The data-file methods put the data root in
 * front of a relative name and hand over to the free helpers, which take a full path.
 */
#include "tests/support/TestEnvironment.h"

#include "pim/planner/PlannerStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

namespace duv::test {

TestEnvironment::TestEnvironment()
{
    const QString base = m_dir.path();
    for (const char* sub : {"home", "config", "data", "cache", "runtime", "drive"})
        QDir().mkpath(base + QLatin1Char('/') + QLatin1String(sub));
    // The XDG rules want a runtime folder that only its owner can use, and Qt checks the
    // permissions when it looks the folder up.
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", (base + QStringLiteral("/home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (base + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (base + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (base + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (base + QStringLiteral("/runtime")).toLocal8Bit());
    qputenv("DUV_DRIVE", drive().toLocal8Bit());
}

TestEnvironment::~TestEnvironment() = default;

QString TestEnvironment::dataPath(const QString& relative) const
{
    return dataRoot() + QLatin1Char('/') + relative;
}

void TestEnvironment::createDataRoot() const
{
    QDir().mkpath(dataPath(QStringLiteral("Database")));
    QString error;
    // A failure here leaves createDataRoot only: the test is marked failed, but its caller runs
    // on.
    QVERIFY2(PlannerStore::create(dataPath(QStringLiteral("Database/DUVPlanner.mdb")), &error),
             qPrintable(error));
}

void TestEnvironment::writeDataFile(const QString& relative, const QByteArray& bytes) const
{
    writeFile(dataPath(relative), bytes);
}

QByteArray TestEnvironment::readDataFile(const QString& relative) const
{
    return readFile(dataPath(relative));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives the same empty result as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString writeSolidJpeg(const QString& path, const QColor& colour, QSize size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "JPG");
    return path;
}

} // namespace duv::test
