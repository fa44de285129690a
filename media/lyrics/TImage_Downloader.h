#pragma once
// "Artist Image Downloader": finds an album's cover through the iTunes Search API and saves it
// as a JPEG file the user chooses; the saved picture becomes the picture of the song being
// edited in the "Song Lyrics" window. Requests run on a worker thread; a download reaches its
// file only when it is a complete JPEG, so a failed one never replaces a picture.
#include "services/SecondaryWindow.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QThread;

namespace duv {

class TLyricsMain;

// The search term as the iTunes search expects it: ASCII letters and digits as they are, a
// blank as "+", every other byte of the UTF-8 text as "%" and two upper-case hex digits.
QString EncodeSearchTerm(const QString& text);
// The cover address of the first album in a search answer, at 600 x 600; empty when the answer
// names none (no result, not JSON, no web address).
QString CoverAddressFromAnswer(const QByteArray& answer);
// Whether the bytes are a whole JPEG picture: its start and end markers, and it decodes.
bool IsCompleteJpeg(const QByteArray& bytes);

class TImage_Downloader : public SecondaryWindow
{
    Q_OBJECT
public:
    explicit TImage_Downloader(TLyricsMain& lyrics, QWidget* parent = nullptr);
    ~TImage_Downloader() override;

    // Shows the window with the artist and album filled in.
    void showFor(const QString& artist, const QString& album);

    // The user operations.
    void search();
    void download();

    bool isBusy() const { return m_worker != nullptr; }
    QString coverAddress() const { return m_coverAddress; }

    QLineEdit* Edit1_Artist = nullptr;
    QLineEdit* Edit2_Album = nullptr;
    QPushButton* Button1_Search = nullptr;
    QPushButton* Button2_Download = nullptr;
    QLabel* Image1_Preview = nullptr;
    QPlainTextEdit* Memo1_Log = nullptr;

Q_SIGNALS:
    // A search or a download has ended and its lines are in the log.
    void searchFinished();
    void downloadFinished();

private:
    struct Saved
    {
        bool fetched = false; // the address answered with a non-empty body
        bool jpeg = false;    // and it was a whole JPEG
        QString error;        // why writing the file failed
    };

    void log(const QString& line);
    void setBusy(bool busy);
    void finishSearch(const QByteArray& answer);
    void finishDownload(const QString& path, const Saved& saved);

    TLyricsMain& m_lyrics;
    QString m_coverAddress;
    QThread* m_worker = nullptr;
    std::shared_ptr<std::atomic<bool>> m_keepGoing;
    bool m_placed = false;
};

} // namespace duv
