/*
 * Runs the movie page: it ties the table, the record form and the grid together, saves Movie.csv
 * and starts the video search. Selecting a row makes the form show it, and its recordShown signal
 * leads to onRecordShown, which refreshes the title, related movies, poster and actor report.
 * Edits go back through storeFormInto and writeMovies. Long work starts with setBusy(true), which
 * locks the form and grid and clears the shared cancel flag, and ends with finish(). The worker
 * gets copies of what it needs, and its result is handled in a second function that may touch
 * widgets.
 */
#include "media/movies/MoviesPage.h"

#include "media/movies/MovieHtml.h"
#include "media/movies/MovieLookup.h"
#include "media/movies/MovieWindows.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Secrets.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "services/LargePicture.h"
#include "services/PageHost.h"
#include "services/PictureStrip.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/PictureLoader.h"
#include "store/RecordForm.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

namespace duv {

using namespace movie;

namespace {

// One name for the form's data path, the written file and the host's mark that the file is
// present.
const QString kMovieFile = QStringLiteral("Movie.csv");

} // namespace

// The order matters: the build functions come first because bindForm and wireEvents use their
// widgets, and bindForm creates the m_form that wireEvents connects. The cancel flag is a
// shared_ptr so that a worker can hold its own reference to it.
MoviesPage::MoviesPage(GridTable& movies, QString& serverRoot, const QString& omdbKey,
                       PageHost& host, QWidget* parent)
    : QWidget(parent), m_movies(movies), m_serverRoot(serverRoot), m_host(host), m_actors(movies),
      m_cancel(std::make_shared<std::atomic_bool>(false))
{
    setObjectName(QStringLiteral("Movies"));
    setAccessibleName(QStringLiteral("Movies"));
    // A table with fewer columns is widened first, so that each column number in movie::Column has
    // a cell to address.
    if (m_movies.columnCount() < ColumnCount)
        m_movies.setColumnCount(ColumnCount);
    // The filter looks at the running number, the title and the actors.
    m_movies.setNarrowColumns({ColNumber, ColTitle, ColActors});
    m_details = new TDetails(this);
    buildPage();
    buildKeyPanel();
    buildWatcherPanel();
    buildPopupMenu();
    bindForm();
    wireEvents();
    edtApiKey->setText(omdbKey);
    updateCountCaption();
    MovieImages->fillFromFolder(MoviePosterFolder());
}

MoviesPage::~MoviesPage()
{
    // A request or walk still running must not outlive the page it reports to.
    m_cancel->store(true);
    if (m_worker)
        m_worker->wait();
}
// Gives each column from ColTitle to ColYouTube its field, 17 in all; the running number has none.
// A new column needs an entry here as well as in the enum, because storeFormInto copies all of
// them.
void MoviesPage::bindForm()
{
    m_form = new RecordForm(m_movies, DataPath(kMovieFile), this);
    const std::pair<int, QWidget*> fields[] = {
        {ColTitle, edtTitle},     {ColYear, edtYear},         {ColReleased, edtReleased},
        {ColGenre, edtGenre},     {ColDirector, edtDirector}, {ColActors, edtActors},
        {ColRating, edtRated},    {ColRuntime, edtRuntime},   {ColPlot, memPlot},
        {ColPoster, Image_Add22}, {ColImdb, Edit11a},         {ColWriter, edtWriter},
        {ColVideo, Edit17},       {ColCountry, edtCountry},   {ColLanguage, edtLanguage},
        {ColAwards, edtAwards},   {ColYouTube, You_Tube},
    };
    for (const auto& [column, widget] : fields)
        m_form->bindField(column, widget);
    m_form->attachGrid(StringGrid122);
}

void MoviesPage::wireEvents()
{
    connect(m_form, &RecordForm::recordShown, this, &MoviesPage::onRecordShown);
    // A click on a row without a title leaves the side bar's picture as it is.
    connect(StringGrid122, &StringGrid::cellClicked, this, [this](int row) {
        if (!m_movies.cell(row, ColTitle).isEmpty())
            showFloatingPoster();
    });
    connect(StringGrid122, &StringGrid::cellDoubleClicked, this, [this](int row) {
        // The bounds keep out the heading row 0. The poster path comes from the form's field and
        // the other details from the table row.
        if (row >= 1 && row < m_movies.rowCount())
            m_details->showMovie(m_movies.row(row), Image_Add22->text());
    });
    // Any change of the rows makes the actor index out of date.
    connect(&m_movies, &GridTable::tableReset, this, [this] { m_actors.invalidate(); });
    // relatedRows and rowsOfActor depend on the actors cells, so edits to a plot or runtime do not
    // cost a rebuild.
    connect(&m_movies, &GridTable::cellChanged, this, [this](int, int column) {
        if (column == ColActors || column == ColTitle)
            m_actors.invalidate();
    });
    connect(&m_movies, &GridTable::currentRowChanged, this, &MoviesPage::updateCountCaption);
    connect(edtGridSearch, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_movies.narrowDown(text.trimmed()); });
    connect(btnAddMovie, &QPushButton::clicked, this, &MoviesPage::addNewMovie);
    connect(btnEditMovie, &QPushButton::clicked, this, &MoviesPage::editMovie);
    connect(btnDeleteMovie, &QPushButton::clicked, this, [this] { deleteMovie(false); });
    connect(btnGoImdb, &QPushButton::clicked, this, &MoviesPage::openImdbPage);
    connect(btnYouTube, &QPushButton::clicked, this, &MoviesPage::openTrailer);
    connect(btnGetVideo, &QPushButton::clicked, this, &MoviesPage::openVideo);
    connect(SpeedButton_Video, &QToolButton::clicked, this, &MoviesPage::addVideoManually);
    // The related strip moves in steps of three and stops at 0 on the way back. With 7 related
    // movies the pages start at 0, 3 and 6; from 6, 6 + 3 < 7 fails and the page stays.
    connect(btnRelatedPrev, &QPushButton::clicked, this,
            [this] { showRelatedPage(std::max(0, m_firstRelated - 3)); });
    connect(btnRelatedNext, &QPushButton::clicked, this, [this] {
        if (m_firstRelated + 3 < m_related.size())
            showRelatedPage(m_firstRelated + 3);
    });
    // Sets the flag and returns at once; the walk sees it before its next folder, and the page is
    // unlocked when the worker's result arrives.
    connect(btnCancelSearch, &QPushButton::clicked, this, [this] { m_cancel->store(true); });
    connect(btnTestKey, &QPushButton::clicked, this, &MoviesPage::testKey);
    connect(btnSaveKey, &QPushButton::clicked, this, &MoviesPage::saveKey);
    connect(MovieImages, &PictureStrip::pictureDoubleClicked, this,
            [](const QString& path) { shell().openFile(path); });
}

void MoviesPage::pageShown()
{
    m_host.hideFloatingPicture();
}

void MoviesPage::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_busy)
        PopupMenu1_Movies_Clear->popup(event->globalPos());
}

// Makes plain labels and pictures act as buttons by catching the left button's release on them.
// Returning true consumes the event; what is not handled here goes on to QWidget.
bool MoviesPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image_Poster) {
            showLargePoster();
            return true;
        }
        if (watched == lblCloseKey) {
            PanelApiKey->hide();
            return true;
        }
        for (int k = 0; k < 3; ++k)
            if (watched == RelatedImage[k] || watched == RelatedTitle[k]) {
                // The slot number is turned into a place in m_related: slot 1 on the page starting
                // at 3 is entry 4. An empty slot on the last page falls outside the list and does
                // nothing, yet its click is still consumed.
                const int index = m_firstRelated + k;
                if (!m_busy && index < m_related.size())
                    selectMovie(m_related[index], true);
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Selecting a movie -------------------------------------------------------------------

void MoviesPage::selectMovie(int row, bool keepRelated)
{
    if (row < 1 || row >= m_movies.rowCount())
        return;
    // onRecordShown reads this flag while the record is being shown inside this call, so it is set
    // before and cleared right after. With true, a click on a related movie leaves the strip as it
    // is, so the user can go on through the same list.
    m_keepRelated = keepRelated;
    // A row that is already current brings no change of row, so the form is told directly to show
    // it again.
    if (m_movies.currentRow() == row)
        m_form->ShowRecord();
    else
        m_movies.setCurrentRow(row);
    m_keepRelated = false;
    // Comes last because it reads the poster path from the form, which must hold the new record by
    // then.
    showFloatingPoster();
}

// Runs once the form's fields hold the row; the poster and the actor report below are read from
// those fields and not from the table.
void MoviesPage::onRecordShown(int row)
{
    const QString title = m_movies.cell(row, ColTitle);
    lblMovieTitle->setText(title);
    if (!m_keepRelated) {
        m_related = m_actors.relatedRows(row);
        showRelatedPage(0);
    }
    for (QLineEdit* box : WatcherBox)
        if (box)
            box->setText(title);
    lblMovieRow->setText(QString::number(row));
    showPoster(Image_Add22->text());
    fillActorReport();
}

void MoviesPage::showFloatingPoster()
{
    // A movie without a poster file clears the side bar's poster.
    const QString poster = Image_Add22->text().trimmed();
    if (!poster.isEmpty() && QFileInfo(RecordFilePath(poster)).isFile())
        m_host.showFloatingPicture(poster);
    else
        m_host.hideFloatingPicture();
}

// Tests the given text as well as the resolved file, so an empty path clears the picture. isFile
// also keeps out a path that names a folder.
void MoviesPage::showPoster(const QString& path)
{
    const QString file = RecordFilePath(path.trimmed());
    if (!path.trimmed().isEmpty() && QFileInfo(file).isFile())
        LoadPictureQuietly(Image_Poster, file);
    else
        Image_Poster->clear();
}

void MoviesPage::fillActorReport()
{
    // Takes the first name alone: "Ann Roe, Ben Lake" gives a report for Ann Roe.
    const QString actor = edtActors->toPlainText().section(QLatin1Char(','), 0, 0).trimmed();
    if (actor.isEmpty())
        return;
    Memo_CastBrowser->setPlainText(ActorReport(m_movies, m_actors, actor).join(QLatin1Char('\n')));
}

// Shows up to three entries of m_related from firstShown on. With 4 entries and firstShown 3, the
// first slot shows entry 3, the other two stay blank, Previous is enabled and Next is not, as 3 +
// 3 < 4 fails.
void MoviesPage::showRelatedPage(int firstShown)
{
    m_firstRelated = firstShown;
    for (int k = 0; k < 3; ++k) {
        // Slots are cleared before the range test, so a short last page does not keep pictures of
        // the page before.
        RelatedImage[k]->clear();
        RelatedTitle[k]->clear();
        const int index = firstShown + k;
        if (index >= m_related.size())
            continue;
        const int row = m_related[index];
        RelatedTitle[k]->setText(m_movies.cell(row, ColTitle));
        const QString poster = RecordFilePath(m_movies.cell(row, ColPoster).trimmed());
        if (!poster.isEmpty() && QFileInfo(poster).isFile())
            LoadPictureQuietly(RelatedImage[k], poster);
    }
    btnRelatedPrev->setEnabled(m_firstRelated > 0);
    btnRelatedNext->setEnabled(m_firstRelated + 3 < m_related.size());
}

bool MoviesPage::hasMovies() const
{
    // The designed table's one empty row is no movie.
    if (m_movies.rowCount() == 2)
        return !m_movies.row(1).mid(ColTitle).join(QString()).isEmpty();
    return m_movies.hasDataRow();
}

// Returns the row to fill. When the table grows from 5 to 6 rows, that is row 5; when the count
// stays the same, no row was added and row 1, the designed empty one, is used.
int MoviesPage::appendMovieRow()
{
    const int before = m_movies.rowCount();
    AppendGridRow(m_movies, {});
    return m_movies.rowCount() > before ? m_movies.rowCount() - 1 : 1;
}

void MoviesPage::updateCountCaption()
{
    // One is taken off for the heading row.
    const int count = hasMovies() ? m_movies.rowCount() - 1 : 0;
    lblMovieCount->setText(QString::number(count) + QStringLiteral(" - Total Movies"));
}

// Goes to the first matching title in table order, passing over rows the filter has hidden. When
// none matches, the selection stays.
void MoviesPage::jumpToLetter(QChar letter)
{
    for (int row = 1; row < m_movies.rowCount(); ++row)
        if (!m_movies.isRowHidden(row) &&
            m_movies.cell(row, ColTitle).startsWith(letter, Qt::CaseInsensitive)) {
            m_movies.setCurrentRow(row);
            return;
        }
}

// ---- Saving ------------------------------------------------------------------------------

bool MoviesPage::writeMovies(QString* error)
{
    if (!WriteTableFile(m_movies, DataPath(kMovieFile), error))
        return false;
    // The host hears of the file only after a successful write, so a failed save does not mark it
    // as present.
    m_host.markFilePresent(kMovieFile);
    return true;
}

void MoviesPage::writeMoviesOrTell()
{
    QString error;
    if (!writeMovies(&error))
        dialogs().showError(QStringLiteral("Error saving CSV: ") + error);
}

// Sorting comes before numbering so that the running numbers follow the new order. The Hold on the
// form is taken before the rows start to move.
void MoviesPage::sortAndRenumber()
{
    const RecordForm::Hold hold(*m_form);
    m_movies.sortByColumn(ColTitle);
    m_movies.renumber();
}

// ---- Background work ---------------------------------------------------------------------

void MoviesPage::setBusy(bool busy)
{
    m_busy = busy;
    PanelForm->setEnabled(!busy);
    StringGrid122->setEnabled(!busy);
    // Cleared at the start of work and not at its end, so a Cancel pressed during an earlier
    // search cannot stop the new one.
    if (busy)
        m_cancel->store(false);
}

// The common end of background work: unlocks the page, hides both progress displays and then emits
// operationFinished, so a receiver finds the page idle.
void MoviesPage::finish()
{
    setBusy(false);
    PanelSearching->hide();
    ProgressBar1->hide();
    Q_EMIT operationFinished();
}

// Searches the movie server on a worker and hands the matches to then. A cancelled walk gives an
// empty list, which then cannot tell from a search without a match.
void MoviesPage::findVideos(const QString& title, std::function<void(QStringList)> then)
{
    ProgressBar2->setValue(0);
    PanelSearching->show();
    // Root and flag are copied on the window's thread. m_serverRoot refers to a text that
    // selectMovieServer can change, and the flag's shared_ptr keeps it alive for as long as the
    // worker holds it.
    const QString root = m_serverRoot;
    const auto cancel = m_cancel;
    QPointer<QProgressBar> bar = ProgressBar2;
    inBackground<QStringList>(
        [root, title, cancel, bar] {
            return FindServerVideos(
                root, title,
                [bar](int folders) {
                    // Progress is reported on the worker's thread, but widgets belong to the
                    // window's thread, so the update is queued to the bar. The QPointer is tested
                    // again on arrival, as the bar may be gone by then.
                    QMetaObject::invokeMethod(
                        bar,
                        [bar, folders] {
                            if (bar)
                                bar->setValue(std::min(folders, bar->maximum()));
                        },
                        Qt::QueuedConnection);
                },
                cancel.get());
        },
        [this, then = std::move(then)](QStringList matches) {
            PanelSearching->hide();
            then(std::move(matches));
        });
}

// A single match is taken without asking. The caller deals with an empty list first, as editMovie
// does; an empty result means the user chose nothing.
QString MoviesPage::ChooseVideoFile(const QString& title, const QStringList& paths)
{
    if (paths.size() == 1)
        return paths.first();
    const auto chosen = dialogs().chooseItem(
        QStringLiteral("Select video file for \"") + title + QLatin1Char('"'),
        QStringLiteral("Multiple matches found. Please select the correct file:"), paths);
    if (!chosen || *chosen < 0 || *chosen >= paths.size()) {
        dialogs().showMessage(QStringLiteral("No file selected. MP4 path will remain empty."));
        return {};
    }
    return paths.at(*chosen);
}

// ---- Edit, delete, clear -----------------------------------------------------------------

void MoviesPage::storeFormInto(int row)
{
    const QStringList texts = m_form->recordTexts();
    // The texts are taken from the form in one go before the first cell is written. They start
    // with the title, so the text for column c is at c - 1: the title (1) at 0, the year (2) at 1.
    // A missing text becomes an empty cell.
    for (int column = ColTitle; column < ColumnCount; ++column)
        m_movies.setCell(row, column, texts.value(column - 1));
    // Title and identifier are written again, trimmed. They are read from the form after the row
    // was changed, which is why editMovie holds the form around this call.
    m_movies.setCell(row, ColTitle, edtTitle->text().trimmed());
    m_movies.setCell(row, ColImdb, Edit11a->text().trimmed());
}

// Saves the form into its row, or into a new one when the form does not show the current record.
// With a video path present it saves at once; otherwise it searches the server first and saves
// when the result is in.
void MoviesPage::editMovie()
{
    if (m_busy)
        return;
    const QString title = edtTitle->text().trimmed();
    if (title.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Please enter a movie title."));
        return;
    }
    // Settled before the search starts, so the save goes to the movie that was being edited. -1
    // stands for a new movie.
    const int shown = m_form->showsCurrentRecord() ? m_movies.currentRow() : -1;
    const auto store = [this, title, shown] {
        const RecordForm::Hold hold(*m_form);
        int row = shown;
        // Checked again at the time of saving, because the search may lie between and the row
        // number must still fit the table.
        if (row < 1 || row >= m_movies.rowCount())
            row = appendMovieRow();
        storeFormInto(row);
        m_movies.renumber();
        fillActorReport();
        QString error;
        if (!writeMovies(&error)) {
            dialogs().showError(QStringLiteral("Error saving CSV: ") + error);
            return;
        }
        dialogs().showMessage(QStringLiteral("Movie \"") + title +
                              QStringLiteral("\" saved and MP4 linked."));
    };
    if (!Edit17->text().trimmed().isEmpty()) {
        store();
        return;
    }
    setBusy(true);
    findVideos(title, [this, title, store](QStringList matches) {
        setBusy(false);
        if (matches.isEmpty())
            dialogs().showMessage(
                QStringLiteral("No MP4 file was found automatically for \"") + title +
                QStringLiteral("\".\nPlease right-click and choose Add MP4 Movie Manually, or "
                               "use the Add button."));
        else
            Edit17->setText(ChooseVideoFile(title, matches));
        store();
        finish();
    });
}

void MoviesPage::deleteMovie(bool fromMenu)
{
    if (m_busy)
        return;
    // Worked out before clearInformation empties the form, so that clearing cannot affect which
    // row is meant. -1 means nothing is removed.
    const int row = m_form->showsCurrentRecord() ? m_movies.currentRow() : -1;
    clearInformation();
    if (row >= 1 && row < m_movies.rowCount()) {
        const RecordForm::Hold hold(*m_form);
        m_movies.removeRow(row);
        dialogs().showMessage(QStringLiteral("Deleted Movie"));
    }
    sortAndRenumber();
    updateCountCaption();
    if (hasMovies())
        writeMoviesOrTell();
    else if (!fromMenu)
        dialogs().showMessage(QStringLiteral("No Movies to save — skipping write!"));
}

void MoviesPage::clearInformation()
{
    m_form->ClearRecordFields();
    Image_Poster->clear();
    Memo_CastBrowser->clear();
    m_host.hideFloatingPicture();
}

void MoviesPage::addVideoManually()
{
    const int row = m_movies.currentRow();
    // The file is attached to an existing row, so the form has to show the current record; a movie
    // not yet saved has no row to take the path.
    if (!m_form->showsCurrentRecord() || row < 1 || row >= m_movies.rowCount()) {
        dialogs().showMessage(QStringLiteral("Please select a movie first."));
        return;
    }
    const QString path = dialogs().openFileName(
        QStringLiteral("Add MP4 Movie"), m_serverRoot,
        QStringLiteral("Video Files (*.mp4 *.avi *.mkv *.mpeg *.mpg *.wmv *.vob)"));
    if (path.isEmpty())
        return;
    Edit17->setText(path);
    // Writes this one cell directly, without storeFormInto, and saves the table at once.
    m_movies.setCell(row, ColVideo, path);
    QString error;
    if (!writeMovies(&error)) {
        dialogs().showError(QStringLiteral("Error saving CSV: ") + error);
        return;
    }
    dialogs().showMessage(QStringLiteral("MP4 Movie file has been saved."));
}

// ---- Posters -----------------------------------------------------------------------------

void MoviesPage::loadPoster()
{
    const QString folder = MoviePosterFolder();
    CreateFolderPath(folder);
    const QString source =
        dialogs().openFileName(QStringLiteral("Select Poster Image"), folder,
                               QStringLiteral("Image Files (*.jpg *.jpeg *.png)"));
    if (source.isEmpty())
        return;
    const QFileInfo chosen(source);
    // "Heat" and "1995" with a chosen .png give "Heat_1995.png". The name is cleaned before the
    // suffix is added, and the suffix stays that of the chosen file, since the picture is copied
    // without conversion.
    const QString name = CleanPosterName(edtTitle->text() + QLatin1Char('_') + edtYear->text()) +
                         QLatin1Char('.') + chosen.suffix();
    const QString target = folder + QLatin1Char('/') + name;
    // The chosen picture may already be the target, as the dialog opens in the poster folder. It
    // is then shown and entered without copying a file onto itself.
    if (QFileInfo(source).absoluteFilePath().compare(QFileInfo(target).absoluteFilePath(),
                                                     Qt::CaseInsensitive) == 0) {
        showPoster(source);
        Image_Add22->setText(source);
        return;
    }
    // The copy replaces an earlier poster only once it is whole.
    const QString part = target + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a leftover from an earlier attempt would make the copy
    // fail.
    QFile::remove(part);
    if (!QFile::copy(source, part)) {
        dialogs().showMessage(QStringLiteral("Failed to copy file."));
        return;
    }
    // An empty source or a copy of another length is dropped here, while the earlier poster is
    // still untouched.
    if (chosen.size() == 0 || QFileInfo(part).size() != chosen.size()) {
        QFile::remove(part);
        dialogs().showMessage(QStringLiteral("Warning: Poster file may be incomplete."));
        return;
    }
    // QFile::rename does not replace an existing file, so the old poster has to go first.
    QFile::remove(target);
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        dialogs().showMessage(QStringLiteral("Failed to copy file."));
        return;
    }
    showPoster(target);
    Image_Poster->setToolTip(name);
    Image_Add22->setText(target);
    if (hasMovies())
        writeMoviesOrTell();
}

void MoviesPage::showLargePoster()
{
    OpenLargePicture(Image_Add22->text().trimmed(), QSize(800, 1200));
}

void MoviesPage::cleanDuplicatePosters()
{
    const QStringList unused = UnusedPosterFiles(m_movies, MoviePosterFolder());
    if (unused.isEmpty()) {
        dialogs().showMessage(QStringLiteral("No unused posters found."));
        return;
    }
    // The question lists every file by path, so the user sees what will go before anything is
    // moved.
    if (!dialogs().askYesNo(QStringLiteral("Delete these ") + QString::number(unused.size()) +
                            QStringLiteral(" unused posters?\n") + unused.join(QLatin1Char('\n'))))
        return;
    int removed = 0;
    for (const QString& path : unused)
        if (MoveFileToTrash(path))
            ++removed;
    dialogs().showMessage(QStringLiteral("Deleted ") + QString::number(removed) +
                          QStringLiteral(" unused poster files."));
    MovieImages->fillFromFolder(MoviePosterFolder());
}

// ---- Local tools -------------------------------------------------------------------------

void MoviesPage::formatRuntimes()
{
    if (!hasMovies()) {
        dialogs().showMessage(QStringLiteral("No movies found to reformat."));
        return;
    }
    int changed = 0;
    for (int row = 1; row < m_movies.rowCount(); ++row) {
        const QString runtime = m_movies.cell(row, ColRuntime);
        if (runtime.trimmed().isEmpty())
            continue;
        const QString formatted = FormatRuntimeText(runtime.trimmed());
        // Compared with the cell as it stands, so a value that merely loses blanks at its ends
        // counts as changed too. A second run finds nothing to do, because "2 h 16 m" comes back
        // unchanged.
        if (formatted.compare(runtime, Qt::CaseInsensitive) != 0) {
            m_movies.setCell(row, ColRuntime, formatted);
            ++changed;
        }
    }
    if (changed == 0) {
        dialogs().showMessage(QStringLiteral("No runtimes required reformatting."));
        return;
    }
    QString error;
    // One write after the loop covers the changed rows; without a change the file is not touched.
    if (!writeMovies(&error)) {
        dialogs().showError(QStringLiteral("Error saving CSV: ") + error);
        return;
    }
    dialogs().showMessage(QStringLiteral("Reformatted %1 runtimes successfully.").arg(changed));
}

void MoviesPage::showMissingVideos()
{
    Memo_CastBrowser->setPlainText(MissingVideoReport(m_movies).join(QLatin1Char('\n')));
}

void MoviesPage::showAllMovies()
{
    // The host may have no tool panels, in which case the strip is filled without sliding out.
    if (ToolPanelTab* panels = m_host.toolPanels())
        panels->slideOut(QStringLiteral("Movie Images"));
    MovieImages->fillFromFolder(MoviePosterFolder());
}

void MoviesPage::pickRandomMovie()
{
    if (!hasMovies()) {
        dialogs().showMessage(QStringLiteral("No movies available."));
        return;
    }
    // rowCount() - 1 is the number of data rows, and adding 1 steps over the heading. hasMovies
    // above makes sure there is a row to draw from.
    const int row = 1 + int(SecureRandomUniform(quint32(m_movies.rowCount() - 1)));
    // Must come before the fields are read: plot, genre, director and the others below are taken
    // from the form, which shows the drawn movie after this call.
    selectMovie(row, false);
    PickedMovie movie;
    movie.title = m_movies.cell(row, ColTitle);
    movie.plot = memPlot->toPlainText();
    movie.genre = edtGenre->text();
    movie.director = edtDirector->text();
    movie.actors = edtActors->toPlainText();
    movie.runtime = edtRuntime->text();
    movie.released = edtReleased->text();
    movie.rating = edtRated->text();
    movie.posterPath = m_movies.cell(row, ColPoster);
    movie.trailer = m_movies.cell(row, ColYouTube);
    movie.video = m_movies.cell(row, ColVideo);
    auto* picker = new MoviePicker(movie, this);
    // Queued, so the next picker is built after the old window's click handler has returned and
    // not in the middle of it.
    connect(picker, &MoviePicker::pickAnother, this, &MoviesPage::pickRandomMovie,
            Qt::QueuedConnection);
    picker->show();
}

void MoviesPage::exportHtml(int page)
{
    struct Page
    {
        const char* file;
        QString (*build)(const GridTable&);
        const char* message;
    };
    // Each entry pairs a file name with the function that builds the page and its closing message,
    // so a new export needs an entry here and a wider limit in the clamp below.
    static const Page kPagesHtml[3] = {
        {"MovieList.html", &MovieListPage, "HTML Export complete!"},
        {"MovieList_Posters.html", &MoviePostersPage, "Beautiful NEW HTML Export complete!"},
        {"MovieList_Tools.html", &MovieToolsPage, "HTML Export complete!"},
    };
    // A number outside the table is pulled to its nearest end: -1 gives entry 0 and 7 gives entry
    // 2.
    const Page& chosen = kPagesHtml[std::clamp(page, 0, 2)];
    const QString folder = MoviePosterFolder();
    CreateFolderPath(folder);
    const QString path = folder + QLatin1Char('/') + QLatin1String(chosen.file);
    QString error;
    if (!WriteFileAtomic(path, chosen.build(m_movies).toUtf8(), &error)) {
        dialogs().showError(error);
        return;
    }
    dialogs().showMessage(QLatin1String(chosen.message) + QLatin1Char('\n') + path);
    shell().openFile(path);
}

void MoviesPage::selectMovieServer()
{
    const QString folder =
        dialogs().folderName(QStringLiteral("Select your Movie Server folder"), m_serverRoot);
    if (folder.isEmpty())
        return;
    // The whole machine is no movie share.
    if (QDir(folder).isRoot()) {
        dialogs().showMessage(QStringLiteral("Please select the SHARE folder itself (for example:\n"
                                             "/mnt/DUV-MEDIA/Movies or /mnt/192.168.1.10/Movies\n"
                                             "Not just the server name."));
        return;
    }
    QString root = folder;
    // The root is kept with a trailing slash, whichever way the dialog returned it.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    QString error;
    if (!WriteIniValue(DataPath(QStringLiteral("DUVSettings.ini")), QStringLiteral("Movies"),
                       QStringLiteral("ServerRoot"), root, &error)) {
        dialogs().showError(error);
        return;
    }
    // Changed after the setting was written, so a failed write leaves both the file and the
    // running program on the old root. The member is a reference, so the owner's text changes with
    // it.
    m_serverRoot = root;
    dialogs().showMessage(QStringLiteral("Movie server set to:\n") + root);
}

// ---- Opening pages and files -------------------------------------------------------------

void MoviesPage::openImdbPage()
{
    // The identifier is percent-encoded, so a slash or question mark typed into the field stays
    // part of it and does not alter the address.
    shell().openUrl(QUrl(MovieHost(QStringLiteral("IMDb")) + QStringLiteral("/title/") +
                         QString::fromLatin1(QUrl::toPercentEncoding(Edit11a->text().trimmed()))));
}

void MoviesPage::openTrailer()
{
    const QString trailer = You_Tube->text().trimmed();
    if (trailer.isEmpty()) {
        dialogs().showMessage(QStringLiteral("No YouTube trailer found."));
        return;
    }
    shell().openUrl(QUrl(trailer));
}

void MoviesPage::openVideo()
{
    const QString video = Edit17->text().trimmed();
    if (!video.isEmpty())
        shell().openFile(RecordFilePath(video));
}

} // namespace duv
