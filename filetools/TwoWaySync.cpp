/*
 * Mirrors two folders both ways: the newer of two files wins, and a file found on one side is
 * copied to the other. Both trees are listed before anything is copied, and the two passes of run
 * work from those listings, so files copied on the way are not met again. Nothing is deleted, so a
 * file removed from one side comes back from the other. Callers rule out nested roots with
 * nesting() first, and must supply a log function, since it is called untested.
 */
#include "filetools/TwoWaySync.h"

#include "filetools/TreeFiles.h"

#include <QFileInfo>

namespace duv {

struct TwoWaySync::Side
{
    QString root;
    TreeListing listing;
};

namespace {

// Strictly below: the folder itself is not inside itself.
bool isInside(const QString& inner, const QString& outer)
{
    // The closing slash keeps siblings apart: "/data/ab" is not inside "/data/a".
    const QString prefix = outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/');
    return inner.size() > prefix.size() && inner.startsWith(prefix);
}

} // namespace

TwoWaySync::Nesting TwoWaySync::nesting(const QString& a, const QString& b)
{
    // Real spellings: the roots are opened as named, so their case matters here too.
    const QString realA = QFileInfo(a).canonicalFilePath();
    const QString realB = QFileInfo(b).canonicalFilePath();
    if (realA.isEmpty() || realB.isEmpty())
        return Nesting::None;
    // With A "/d" and B "/d/b", the file "/d/b/x" would be copied to "/d/b/b/x", and one level
    // deeper at each further run.
    if (isInside(realB, realA))
        return Nesting::TargetInSource;
    if (isInside(realA, realB))
        return Nesting::SourceInTarget;
    return Nesting::None;
}

TwoWaySync::TwoWaySync(LogFn log, IdleFn idle) : m_log(std::move(log)), m_idle(std::move(idle)) {}

void TwoWaySync::run(const QString& a, const QString& b)
{
    m_copied = 0;
    m_failed = 0;
    const QString rule(40, QLatin1Char('-'));
    m_log(QStringLiteral("Two-way mirror sync"));
    m_log(QStringLiteral("A: ") + a);
    m_log(QStringLiteral("B: ") + b);
    m_log(rule);

    Side sideA{a, ListTree(a, m_idle)};
    Side sideB{b, ListTree(b, m_idle)};

    for (const TreeFile& fileA : sideA.listing.files) {
        const TreeFile* fileB = sideB.listing.find(fileA.key);
        if (!fileB) {
            copy(sideA, fileA.path, sideB, fileA.path);
        } else if (fileA.age < 0 || fileB->age < 0) {
            m_log(QStringLiteral("WARNING: cannot read age for ") + fileA.path);
        } else if (fileA.age > fileB->age) {
            m_log(QStringLiteral("Newer in A -> B : ") + fileA.path);
            copy(sideA, fileA.path, sideB, fileB->path);
        } else if (fileA.age < fileB->age) {
            m_log(QStringLiteral("Newer in B -> A : ") + fileA.path);
            copy(sideB, fileB->path, sideA, fileA.path);
        }
        if (m_idle)
            m_idle();
    }
    // Only files missing from A are left to do; shared keys were settled in the first pass.
    for (const TreeFile& fileB : sideB.listing.files) {
        if (!sideA.listing.find(fileB.key))
            copy(sideB, fileB.path, sideA, fileB.path);
        if (m_idle)
            m_idle();
    }

    m_log(rule);
    m_log(QStringLiteral("Two-way sync complete."));
}

void TwoWaySync::copy(const Side& from, const QString& fromPath, const Side& to,
                      const QString& toPath)
{
    // A folder of the destination that could not be listed may hold a newer copy: leave it.
    int error = to.listing.blockedBy(toPath.toCaseFolded());
    // Stays as asked for when the copy is blocked; otherwise CopyTreeFile puts in the spelling
    // found on disk, for the log.
    QString written = toPath;
    if (!error)
        error = CopyTreeFile(from.root, fromPath, to.root, toPath, &written, m_idle);
    const QString source = QLatin1Char('"') + JoinTreePath(from.root, fromPath) + QLatin1Char('"');
    const QString target = QLatin1Char('"') + JoinTreePath(to.root, written) + QLatin1Char('"');
    if (error == 0) {
        ++m_copied;
        m_log(QStringLiteral("Copied  ") + source + QStringLiteral("  -->  ") + target);
    } else {
        ++m_failed;
        // The number is the errno from blockedBy or CopyTreeFile. A failed file does not stop the
        // run.
        m_log(QStringLiteral("ERROR copying ") + source + QStringLiteral(" to ") + target +
              QStringLiteral("  WinError=") + QString::number(error));
    }
}

} // namespace duv
