/*
 * Keeps a drive selector, a folder tree and a file list showing one folder, m_folder. Code that
 * calls setFolder() moves all three silently, while a pick by the user in the selector or the tree
 * also emits folderChosen. Both paths end in fillFiles(), which reads the names straight from the
 * disk rather than from the tree's model. m_moving separates the two: while it is set, changes of
 * the tree's current item are ignored.
 */
#include "filetools/FolderPane.h"

#include "platform/Paths.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace duv {

namespace {

// The drive folder goes in first and may itself be a mount point, hence the duplicate test below.
QStringList driveRoots()
{
    QStringList roots{QDir::cleanPath(DriveFolder())};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!volume.isValid() || !volume.isReady() || root.startsWith(QLatin1String("/proc")) ||
            root.startsWith(QLatin1String("/sys")) || root.startsWith(QLatin1String("/dev")) ||
            root.startsWith(QLatin1String("/run")))
            continue;
        if (!roots.contains(root))
            roots.append(root);
    }
    return roots;
}

// The slash is added so that "/mnt/database" does not count as below "/mnt/data". "/" is tested
// apart because adding a slash would give "//", which no clean path starts with.
bool isBelow(const QString& folder, const QString& root)
{
    return folder == root || root == QLatin1String("/") ||
           folder.startsWith(root + QLatin1Char('/'));
}

} // namespace

FolderPane::FolderPane(const Names& names, bool multiSelect, QWidget* parent) : QWidget(parent)
{
    m_drives = new QComboBox(this);
    m_drives->setObjectName(names.drives);
    m_drives->setAccessibleName(names.spoken + QStringLiteral(" drive"));
    for (const QString& root : driveRoots())
        m_drives->addItem(root, root);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setReadOnly(true);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(names.tree);
    m_tree->setAccessibleName(names.spoken + QStringLiteral(" folders"));
    m_tree->setModel(m_model);
    // Column 0 holds the folder name; the size, type and date columns are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->header()->hide();

    m_files = new QListWidget(this);
    m_files->setObjectName(names.files);
    m_files->setAccessibleName(names.spoken + QStringLiteral(" files"));
    m_files->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection
                                          : QAbstractItemView::SingleSelection);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_drives);
    layout->addWidget(m_tree, 2);
    layout->addWidget(m_files, 1);

    connect(m_drives, &QComboBox::activated, this, &FolderPane::chooseDrive);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FolderPane::treeFolderChanged);
    setFolder(m_drives->itemData(0).toString());
}

void FolderPane::showDrive(const QString& root)
{
    m_model->setRootPath(root);
    m_tree->setRootIndex(m_model->index(root));
    const int index = m_drives->findData(root);
    const QSignalBlocker block(m_drives);
    if (index >= 0)
        m_drives->setCurrentIndex(index);
}

void FolderPane::setFolder(const QString& folder)
{
    m_folder = folder;
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    // The drive is the longest root the folder lies below.
    QString drive;
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString root = m_drives->itemData(i).toString();
        // With "/" and "/mnt/data" as roots, "/mnt/data/pics" lies below both, and the longer root
        // wins with 9 characters against 1.
        if (isBelow(clean, root) && root.size() > drive.size())
            drive = root;
    }
    // The calls below can change the tree's current item; without the flag treeFolderChanged()
    // would replace m_folder and emit folderChosen for a move the user did not make there.
    m_moving = true;
    if (!drive.isEmpty())
        showDrive(drive);
    const QModelIndex index = m_model->index(clean);
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
    m_moving = false;
    fillFiles();
}

void FolderPane::refresh()
{
    fillFiles();
}

QStringList FolderPane::selectedFiles() const
{
    QStringList names;
    for (int row = 0; row < m_files->count(); ++row)
        if (m_files->item(row)->isSelected())
            names.append(m_files->item(row)->text());
    return names;
}

void FolderPane::chooseDrive(int index)
{
    const QString root = m_drives->itemData(index).toString();
    setFolder(root);
    // Emitted here because setFolder() mutes the tree's own report.
    Q_EMIT folderChosen(root);
}

void FolderPane::treeFolderChanged()
{
    if (m_moving)
        return;
    const QString path = m_model->filePath(m_tree->currentIndex());
    if (path.isEmpty())
        return;
    m_folder = path;
    fillFiles();
    Q_EMIT folderChosen(path);
}

void FolderPane::fillFiles()
{
    // Cleared before the empty test, so with no folder set the list is blank instead of keeping
    // old names.
    m_files->clear();
    if (m_folder.isEmpty())
        return;
    m_files->addItems(QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System,
                                               QDir::Name | QDir::IgnoreCase));
}

} // namespace duv
