#pragma once
// "Artist Add/Save": the small window, always on top, in which an album of the music
// collection is typed or changed. It only holds the boxes; the music page adds and saves.
#include "services/SecondaryWindow.h"

#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace duv {

class TArtistMain : public SecondaryWindow
{
    Q_OBJECT
public:
    // The picture boxes: the cover, then photos 1 to 4.
    static constexpr int kPictureCount = 5;

    explicit TArtistMain(QWidget* parent = nullptr);

    // The album's 13 cells in column order, the text box as comma text in the last.
    QStringList albumCells() const;
    // Fills the boxes of columns 0 to 11 from fields and the text box with text (whole).
    void setAlbum(const QStringList& fields, const QString& text);
    // Empties every box, the text box included.
    void clearBoxes();
    QLineEdit* pictureBox(int picture) const { return m_pictureBoxes[picture]; }

    // Shows the window centred on its screen and raised.
    void showCentred();

Q_SIGNALS:
    void addRequested();
    void saveRequested();
    // The user chose a picture for the cover (0) or photo n (n).
    void pictureChosen(int picture, const QString& path);
    // The user changed the text box; its whole text.
    void textEdited(const QString& text);

private:
    void choosePicture(int picture);

    QList<QLineEdit*> m_columnBoxes; // columns 0 to 11
    QLineEdit* m_pictureBoxes[kPictureCount] = {};
    QToolButton* m_pictureButtons[kPictureCount] = {};
    QPlainTextEdit* Memo1_Artist = nullptr;
    QPushButton* Button_Add_Artist = nullptr;
    QPushButton* Button_Save_Artist = nullptr;
};

// The lines of a text box as the music table keeps them: no lines for an empty box, and a
// final line break ends the last line rather than starting an empty one.
QStringList TextBoxLines(const QString& text);

} // namespace duv
