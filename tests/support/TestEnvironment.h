#pragma once
// Everything a test runs in: a temporary drive folder and temporary XDG folders, so no test
// touches the real home, plus helpers to lay out data roots and files.
#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace duv::test {

class TestEnvironment
{
public:
    // Points HOME, the XDG folders and DUV_DRIVE at fresh temporary folders.
    TestEnvironment();
    ~TestEnvironment();

    QString drive() const { return m_dir.path() + QStringLiteral("/drive"); }
    QString dataRoot() const { return drive() + QStringLiteral("/DUVCSV"); }
    QString dataPath(const QString& relative) const;

    // A data root holding the planner database with its table, as an installation leaves it.
    void createDataRoot() const;
    // Writes a file (parent folders created); relative names are under the data root.
    void writeDataFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readDataFile(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

// Writes bytes to a file, creating its folder.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// Writes a JPEG picture of one colour, creating its folder; returns the path.
QString writeSolidJpeg(const QString& path, const QColor& colour, QSize size);

} // namespace duv::test
