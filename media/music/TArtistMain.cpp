/*
 * Lets the user type or change one album and turns the boxes into a table row and back. Each line
 * edit sits in m_columnBoxes under its column number, so albumCells and setAlbum simply walk the
 * columns, while the text box is handled apart as the last cell. Add and Save are passed on as
 * signals, and typed text and chosen pictures are announced at once so that a listener can show
 * them before anything is saved.
 */
#include "media/music/TArtistMain.h"

#include "media/music/MusicColumns.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/CommaText.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace duv {

using namespace music;

namespace {

// Describes one line edit. column decides which cell the box fills, while the position in the
// array decides only where it stands in the window.
struct Box
{
    int column;
    const char* name;
    const char* label;
};

// The boxes as the window shows them, top to bottom in each half.
const Box kTextBoxes[] = {
    {ColArtist, "Edit1_Artist", "Artist:"},     {ColTitle, "Edit2_Artist", "Title:"},
    {ColRatings, "Edit3_Artist", "Ratings:"},   {ColFormat, "Edit4_Artist", "Format:"},
    {ColReleased, "Edit5_Artist", "Released:"}, {ColGenre, "Edit6_Artist", "Genre:"},
    {ColLabel, "Edit7_Artist", "Music Label:"},
};
// Here the position counts too: it is the picture number that pictureChosen sends, 0 for the
// cover, and it must match the two arrays below.
const Box kPictureBoxes[TArtistMain::kPictureCount] = {
    {ColCover, "Edit8_Artist", "Cover:"},      {ColImage1, "Edit9_Artist", "Photo #1:"},
    {ColImage2, "Edit10_Artist", "Photo #2:"}, {ColImage3, "Edit11_Artist", "Photo #3:"},
    {ColImage4, "Edit12_Artist", "Photo #4:"},
};
const char* const kPictureButtons[TArtistMain::kPictureCount] = {
    "SpeedButton1_Artist", "SpeedButton2_Artist", "SpeedButton3_Artist", "SpeedButton4_Artist",
    "SpeedButton5_Artist"};
const char* const kPictureSpoken[TArtistMain::kPictureCount] = {
    "Choose cover picture", "Choose photo 1", "Choose photo 2", "Choose photo 3", "Choose photo 4"};

} // namespace

// Splitting "a\nb\n" gives "a", "b" and an empty piece, which is dropped, leaving two lines. Only
// one is dropped, so "a\n\n" keeps "a" and an empty line.
QStringList TextBoxLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TArtistMain::TArtistMain(QWidget* parent)
    : SecondaryWindow(QStringLiteral("TArtistMain"), QStringLiteral("Artist Add/Save"), parent)
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);
    setFixedSize(532, 447);

    // Makes the slots first so that addBox can store by column number. The two box arrays must
    // together fill all twelve, because albumCells and setAlbum use each pointer without a null
    // check.
    for (int column = 0; column < ColText; ++column)
        m_columnBoxes << nullptr;

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // Places only the label and returns the edit, since a text box goes straight into the grid
    // while a picture box first shares a small row with its button.
    const auto addBox = [this, grid](const Box& box, int row, int labelColumn) {
        auto* edit = named(new QLineEdit(this), box.name);
        auto* label = new QLabel(QLatin1String(box.label), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, labelColumn, Qt::AlignRight);
        m_columnBoxes[box.column] = edit;
        return edit;
    };
    int row = 0;
    for (const Box& box : kTextBoxes) {
        grid->addWidget(addBox(box, row, 0), row, 1);
        ++row;
    }
    for (int picture = 0; picture < kPictureCount; ++picture) {
        QLineEdit* edit = addBox(kPictureBoxes[picture], picture, 2);
        m_pictureBoxes[picture] = edit;
        auto* button = named(new QToolButton(this), kPictureButtons[picture]);
        button->setText(QStringLiteral("…"));
        setAccessible(button, QLatin1String(kPictureSpoken[picture]));
        m_pictureButtons[picture] = button;
        auto* pair = new QHBoxLayout;
        pair->setSpacing(2);
        pair->addWidget(edit, 1);
        pair->addWidget(button);
        grid->addLayout(pair, picture, 3);
        // picture is captured by value, so each button keeps its own number after the loop has
        // moved on.
        connect(button, &QToolButton::clicked, this, [this, picture] { choosePicture(picture); });
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    Memo1_Artist = named(new QPlainTextEdit(this), "Memo1_Artist");
    setAccessible(Memo1_Artist, QStringLiteral("Album text"),
                  QStringLiteral("Track list, notes or lyrics of the album"));
    layout->addWidget(Memo1_Artist, 1);

    auto* buttons = new QHBoxLayout;
    Button_Add_Artist = NamedButton("Button_Add_Artist", QStringLiteral("Add"), this);
    Button_Save_Artist = NamedButton("Button_Save_Artist", QStringLiteral("Save"), this);
    buttons->addStretch();
    buttons->addWidget(Button_Add_Artist);
    buttons->addWidget(Button_Save_Artist);
    layout->addLayout(buttons);

    connect(Button_Add_Artist, &QPushButton::clicked, this, &TArtistMain::addRequested);
    connect(Button_Save_Artist, &QPushButton::clicked, this, &TArtistMain::saveRequested);
    connect(Memo1_Artist, &QPlainTextEdit::textChanged, this,
            [this] { Q_EMIT textEdited(Memo1_Artist->toPlainText()); });
}

// Cells are appended in column order, and the text must come last because ColText follows the
// twelve boxes. TextBoxLines keeps a final line break from becoming an extra empty item.
QStringList TArtistMain::albumCells() const
{
    QStringList cells;
    for (const QLineEdit* box : m_columnBoxes)
        cells << box->text();
    cells << ToCommaText(TextBoxLines(Memo1_Artist->toPlainText()));
    return cells;
}

void TArtistMain::setAlbum(const QStringList& fields, const QString& text)
{
    // value gives an empty string past the end of the list, so a short or empty list clears the
    // remaining boxes; clearBoxes relies on this.
    for (int column = 0; column < m_columnBoxes.size(); ++column)
        m_columnBoxes[column]->setText(fields.value(column));
    // Filled from the page, not typed: nothing to copy back.
    const QSignalBlocker quiet(Memo1_Artist);
    Memo1_Artist->setPlainText(text);
}

void TArtistMain::clearBoxes()
{
    setAlbum({}, {});
}

// Centres on the area free of task bars. The fixed size makes rect() valid even before the first
// show: with a free area of 1920 x 1040 at 0,0 the window moves to 694,296.
void TArtistMain::showCentred()
{
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TArtistMain::choosePicture(int picture)
{
    const QString path = dialogs().openFileName(
        QStringLiteral("Open Picture"), DataPath(QStringLiteral("Music")),
        QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)"));
    // An empty path means that no file was chosen; the box keeps its old path and no signal goes
    // out.
    if (path.isEmpty())
        return;
    m_pictureBoxes[picture]->setText(path);
    Q_EMIT pictureChosen(picture, path);
}

} // namespace duv
