#include "app/Installer.h"

#include "pim/planner/PlannerStore.h"
#include "platform/Paths.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// Resources of a static library must be registered by hand.
static void registerInstallData()
{
    Q_INIT_RESOURCE(install);
}

namespace duv {

namespace {

// Installation data under a resource folder, each file at its relative name in the data
// root; files already there are kept. Folders are matched without letter case, so a data root
// from Windows with "holidays" gets its missing years there, not in a second "Holidays".
bool copyMissing(const QString& folder, QString* error)
{
    const QString base = QStringLiteral(":/install");
    const QString root = DataRoot();
    QDirIterator it(base + folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = ResolvePath(root, source.mid(base.size()));
        if (QFileInfo::exists(target))
            continue;
        CreateFolderPath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target)) {
            if (error)
                *error = QStringLiteral("Cannot write \"%1\"").arg(target);
            return false;
        }
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther);
    }
    return true;
}

} // namespace

bool InstallDataRoot(QString* error)
{
    registerInstallData();
    static const char* const kFolders[] = {
        "Database", "Actors/Images", "Backup", "BirthDay/image", "Book", "Car", "Contact_Images",
        "Contact_List/image", "Diary/Images", "Doc_Images", "Drinks", "Food", "Games",
        "Holidays", "Inventory", "Languages", "Lyrics/MP3", "Music", "Sports/Images"};
    const QString root = DataRoot();
    for (const char* folder : kFolders) {
        if (!CreateFolderPath(root + QLatin1Char('/') + QLatin1String(folder))) {
            if (error)
                *error = QStringLiteral("Cannot create \"%1/%2\"").arg(root, QLatin1String(folder));
            return false;
        }
    }
    if (!PlannerStore::create(PlannerStore::path(), error))
        return false;

    return copyMissing(QString(), error);
}

bool InstallMissingProgramData(QString* error)
{
    registerInstallData();
    return copyMissing(QStringLiteral("/Holidays"), error) &&
           copyMissing(QStringLiteral("/Languages"), error);
}

} // namespace duv
