#pragma once
// A drive selector over a folder tree over the list of the chosen folder's files, as the
// "Sync" and "FTP Magic" pages show them. Drives here are the drive folder (first, where every
// pane starts) and the mounted volumes.
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QListWidget;
class QTreeView;

namespace duv {

class FolderPane : public QWidget
{
    Q_OBJECT
public:
    struct Names
    {
        QString drives;
        QString tree;
        QString files;
        // What the pane is to a person ("Source"): its parts are announced as "Source drive",
        // "Source folders" and "Source files".
        QString spoken;
    };
    FolderPane(const Names& names, bool multiSelect, QWidget* parent = nullptr);

    QString folder() const { return m_folder; }
    // Shows folder in the tree (on its drive) and its files in the list.
    void setFolder(const QString& folder);
    // Reads the current folder's files again.
    void refresh();
    // The selected file names, top to bottom.
    QStringList selectedFiles() const;

    QListWidget* fileList() const { return m_files; }

Q_SIGNALS:
    // The user chose a folder in the tree or a drive.
    void folderChosen(const QString& folder);

private:
    void chooseDrive(int index);
    void treeFolderChanged();
    void showDrive(const QString& root);
    void fillFiles();

    QComboBox* m_drives = nullptr;
    QTreeView* m_tree = nullptr;
    QFileSystemModel* m_model = nullptr;
    QListWidget* m_files = nullptr;
    QString m_folder;
    bool m_moving = false;
};

} // namespace duv
