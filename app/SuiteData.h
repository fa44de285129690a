#pragma once
// Everything the suite loads from the data root at start and writes back at close, held
// while the program runs. Pages are handed the pieces they own; each piece is the only copy.
#include "pim/todo/ToDoFile.h"
#include "platform/IniFile.h"
#include "store/GridTable.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace duv {

// The data root's file names, as the program spells them.
namespace files {
inline const QString kPlannerDatabase = QStringLiteral("Database/DUVPlanner.mdb");
inline const QString kGeneralSettings = QStringLiteral("DUVSettings.ini");
inline const QString kOmdbSettings = QStringLiteral("settings.ini");
inline const QString kFtpSettings = QStringLiteral("FTPSettings.ini");
inline const QString kLyrics = QStringLiteral("Lyrics.csv");
inline const QString kSports[5] = {
    QStringLiteral("Sports/NFL.csv"), QStringLiteral("Sports/NBA.csv"),
    QStringLiteral("Sports/MLB.csv"), QStringLiteral("Sports/NHL.csv"),
    QStringLiteral("Sports/MLS.csv")};
} // namespace files

class SuiteData
{
public:
    SuiteData();

    // Catalogue tables, with the column counts of their pages.
    GridTable artists{3};
    GridTable attach{1};
    GridTable attachMisc{1};
    GridTable birthdays{6};
    GridTable books{12, 1};
    GridTable cars{53};
    GridTable contactList{16};
    GridTable contacts{14};
    GridTable drinks{4, 1};
    GridTable expenses{8};
    GridTable food{4, 1};
    GridTable inventory{19};
    GridTable movies{18, 1};
    GridTable music{13};
    GridTable diary{4, 1};
    GridTable passwords{6};
    GridTable lyrics{6};
    GridTable games{30};
    // Read when their pages first need them, not at start: the bills ("Invoice.csv") and the
    // holidays of the year shown. The lyrics page's list of MP3 files is a copy of the lyrics
    // rows made when the "Song Lyrics" window loads them; it is never written.
    GridTable bills{6};
    GridTable holidays{5};
    GridTable mp3Files{6};
    std::array<std::unique_ptr<GridTable>, 5> sports;

    // Line lists.
    QStringList gameWeb, gameBorrower, gameCustom, treeLocations;
    QStringList reminders1, reminders2;

    // Texts.
    QString reminderNote, notePad, passwordLock, diaryLock;

    // Picture-strip captions kept in image lists.
    QStringList musicImages, lyricsImages, carImages, docImages;

    // Settings.
    QString serverRoot;
    // The lines of the movie server's path box, written at close and never read.
    QStringList movieServerBox;
    QString omdbKey;
    QString ftpHost, ftpUser, ftpPass;
    // A stored FTP password that cannot be decrypted here is kept as it was, never replaced
    // by an empty one, until the user types a new password.
    QString ftpPassUnreadable;

    // The to-do list, with what became of its file at start.
    ToDoList todo;

    // A file may be written at close only when it was read at start or its page made it:
    // writing a file nobody loaded would replace a user's data with an empty table. A table
    // is also written when it changed since start-up, whether or not its page said so. A file
    // that exists but could not be read is never written over.
    bool mayWrite(const QString& relative) const
    {
        return m_present.contains(relative) && !m_unreadable.contains(relative);
    }
    bool mayWrite(const QString& relative, const GridTable& table) const
    {
        return !m_unreadable.contains(relative) &&
               (m_present.contains(relative) || table.hasChanges());
    }
    void markPresent(const QString& relative) { m_present.insert(relative); }
    void markUnreadable(const QString& relative) { m_unreadable.insert(relative); }

    // Every table held here, for what concerns them all.
    QList<GridTable*> tables();

private:
    QSet<QString> m_present;
    QSet<QString> m_unreadable;
};

} // namespace duv
