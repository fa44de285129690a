// The movie page's web side: the key, the OMDb lookup and the trailer links.
#include "media/movies/MovieLookup.h"
#include "media/movies/MoviesPage.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Secrets.h"
#include "services/PageHost.h"
#include "store/GridTable.h"
#include "store/RecordForm.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace duv {

using namespace movie;

namespace {

// An OMDb record as a background look-up brings it back.
struct RecordAnswer
{
    // A request can succeed while the service refuses it in the body, so result alone does not
    // prove a usable record; lookupChosen also checks the Response field in fields.
    WebResult result;
    QJsonObject fields;
};

// Reads the record at the address the key's look-up makes of the argument (an identifier or a
// title); runs off the window's thread.
RecordAnswer readRecord(const QString& key, const std::atomic_bool* cancel,
                        QUrl (MovieLookup::*address)(const QString&) const, const QString& argument)
{
    // The member pointer picks the address: lookupChosen passes detailsUrl with an identifier,
    // lookUpImdbId passes titleUrl with a title. The cancel flag is a plain pointer here and must
    // stay alive until the call returns, which the callers ensure by holding a copy of the shared
    // flag in their lambda.
    RecordAnswer answer;
    const MovieLookup lookup(key, cancel);
    answer.result = lookup.record((lookup.*address)(argument), &answer.fields);
    return answer;
}

} // namespace

// ---- The key -----------------------------------------------------------------------------

void MoviesPage::saveKey()
{
    const QString key = edtApiKey->text().trimmed();
    if (key.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Please enter your OMDb API key."));
        return;
    }
    QString error;
    // The || stops at a failed protection, so WriteIniValue is reached only with a protected value
    // and the key is not written as typed. Both steps report through the same error text.
    const auto stored = ProtectValue(key, &error);
    if (!stored ||
        !WriteIniValue(DataPath(QStringLiteral("settings.ini")), QStringLiteral("Movies"),
                       QStringLiteral("OMDbApiKey"), *stored, &error)) {
        dialogs().showError(error);
        return;
    }
    // Puts the trimmed key back, so the field shows exactly what was stored. The look-ups read the
    // key from this field and not from the settings file.
    edtApiKey->setText(key);
    dialogs().showMessage(QStringLiteral("OMDb API key saved successfully."));
}

// Tries the key that stands in the field, saved or not, with one background request. The button
// stays disabled until the answer arrives.
void MoviesPage::testKey()
{
    if (m_busy)
        return;
    const QString key = edtApiKey->text().trimmed();
    if (key.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Please enter an API key first."));
        return;
    }
    setBusy(true);
    btnTestKey->setEnabled(false);
    // The worker gets its own copies of the key and of the shared flag, so it needs no member of
    // the page while it runs on another thread.
    const auto cancel = m_cancel;
    inBackground<WebResult>(
        [key, cancel] {
            const MovieLookup lookup(key, cancel.get());
            return lookup.get(lookup.keyTestUrl());
        },
        [this](WebResult result) {
            // A failed result with status 0 counts as no answer at all and shows the connection
            // error. Otherwise the body decides: a refusal with status 401 fails the "True" test
            // and is reported as a bad key, and so is a body that is not JSON, because it parses
            // to an empty object without a Response.
            btnTestKey->setEnabled(true);
            // An error status is an answer too: the service refuses a bad key with one.
            if (!result.ok && result.status == 0)
                dialogs().showError(QStringLiteral("Connection error: ") + result.error);
            else if (QJsonDocument::fromJson(result.body)
                         .object()
                         .value(QStringLiteral("Response"))
                         .toString() == QLatin1String("True"))
                dialogs().showMessage(QStringLiteral("API key is valid and working!"));
            else
                dialogs().showMessage(QStringLiteral("API key is invalid or quota exceeded."));
            finish();
        });
}

// ---- The lookup --------------------------------------------------------------------------

void MoviesPage::addNewMovie()
{
    // One operation at a time: the busy state set below lasts through lookupChosen and lookupStore
    // until one of them calls finish.
    if (m_busy)
        return;
    // Cleared before the checks, so the field ends up empty even when no lookup starts. This is
    // why addServerMovie sets its path only after this method has returned.
    Edit17->clear();
    const QString title = edtTitle->text().trimmed();
    if (title.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Please enter a movie title."));
        return;
    }
    // Kept in a member because the later steps run after this method has returned. Editing the key
    // field in the meantime does not change the key of a running lookup.
    m_lookupKey = edtApiKey->text().trimmed();
    if (m_lookupKey.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Movie downloads require a free OMDb API key.\n"
                                             "Go to Settings and enter your key."));
        return;
    }
    // Set only after the title and key checks have passed; addServerMovie reads m_busy afterwards
    // to tell whether a lookup really started.
    setBusy(true);
    // The three steps are the search (1), the details (2), and the poster with the trailer (3).
    ProgressBar1->setRange(0, 3);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    struct Found
    {
        WebResult result;
        QList<MovieHit> hits;
    };
    const QString key = m_lookupKey;
    const auto cancel = m_cancel;
    inBackground<Found>(
        [key, title, cancel] {
            Found found;
            found.result = MovieLookup(key, cancel.get()).search(title, &found.hits);
            return found;
        },
        [this](Found found) {
            // Each early exit in this handler must call finish, or the page would stay busy. Only
            // the last line goes on without it, because lookupChosen takes over the running
            // operation.
            if (!found.result.ok) {
                dialogs().showError(QStringLiteral("Error fetching movie list: ") +
                                    found.result.error);
                finish();
                return;
            }
            ProgressBar1->setValue(1);
            if (found.hits.isEmpty()) {
                dialogs().showMessage(QStringLiteral("No movies found."));
                finish();
                return;
            }
            // Entries keep the order of the hits, so the chosen index also addresses found.hits. A
            // hit titled "Heat" from 1995 is listed as "Heat (1995)".
            QStringList entries;
            for (const MovieHit& hit : found.hits)
                entries << QStringLiteral("%1 (%2)").arg(hit.title, hit.year);
            const auto chosen = dialogs().chooseItem(QStringLiteral("Select a Movie"), {}, entries);
            // No value means that nothing was chosen; the range test keeps at() within the list.
            if (!chosen || *chosen < 0 || *chosen >= found.hits.size()) {
                finish();
                return;
            }
            lookupChosen(found.hits.at(*chosen).imdbId);
        });
}

void MoviesPage::addServerMovie(const QString& title, const QString& path)
{
    if (m_busy)
        return;
    // addNewMovie takes its title from this field, so the title has to be there before the call.
    edtTitle->setText(title);
    addNewMovie();
    // The lookup fills the video field from its own search; the server file comes after it.
    // A lookup that never started (no title, no key) sent nothing, and says so itself.
    if (!m_busy) {
        Edit17->setText(path);
        return;
    }
    // The connection is dropped after its first signal; otherwise each later operation would put
    // this path into the video field again. Title and path are captured by value because they are
    // needed after this call has returned, and the page as context object ends the connection with
    // it.
    connect(
        this, &MoviesPage::operationFinished, this,
        [this, title, path] {
            Edit17->setText(path);
            dialogs().showMessage(QStringLiteral("Movie \"") + title +
                                  QStringLiteral("\" sent to OMDb fetch."));
        },
        Qt::SingleShotConnection);
}

// Second step of the lookup: fetches the full record of the chosen hit and fills the form from it.
// It runs under the busy state and key that addNewMovie set, so it must not be started by itself.
void MoviesPage::lookupChosen(const QString& imdbId)
{
    const QString key = m_lookupKey;
    const auto cancel = m_cancel;
    inBackground<RecordAnswer>(
        [key, imdbId, cancel] {
            return readRecord(key, cancel.get(), &MovieLookup::detailsUrl, imdbId);
        },
        [this, imdbId](RecordAnswer details) {
            // The service can deliver a well-formed reply that says "False". It is turned into a
            // failure with the service's own text, so that the branch below handles both kinds of
            // error.
            if (details.result.ok &&
                RecordText(details.fields, QStringLiteral("Response")) == QLatin1String("False")) {
                details.result.ok = false;
                details.result.error = RecordText(details.fields, QStringLiteral("Error"));
            }
            if (!details.result.ok) {
                dialogs().showError(QStringLiteral("Error fetching movie details: ") +
                                    details.result.error);
                finish();
                return;
            }
            ProgressBar1->setValue(2);
            const QJsonObject& f = details.fields;
            // Pairs each form field with its name in the record. The fields are of different
            // widget classes, hence the common QWidget pointer; a further field needs only another
            // pair here.
            const std::pair<QWidget*, const char*> fills[] = {
                {edtTitle, "Title"},     {edtYear, "Year"},         {edtReleased, "Released"},
                {edtGenre, "Genre"},     {edtDirector, "Director"}, {edtActors, "Actors"},
                {edtRated, "Rated"},     {edtRuntime, "Runtime"},   {memPlot, "Plot"},
                {edtWriter, "Writer"},   {Edit11a, "imdbID"},       {edtLanguage, "Language"},
                {edtCountry, "Country"}, {edtAwards, "Awards"},
            };
            for (const auto& [field, name] : fills)
                RecordForm::setFieldText(field, RecordText(f, QLatin1String(name)));
            lookupStore(imdbId, RecordText(f, QStringLiteral("Poster")).trimmed());
        });
}

void MoviesPage::lookupStore(const QString& imdbId, const QString& posterAddress)
{
    // Poster, trailer, then the video file; each may fail without stopping the lookup.
    CreateFolderPath(MoviePosterFolder());
    // Read back from the form, which now holds the service's title and year. The poster name, the
    // trailer search and the row match therefore use its spelling and not what the user typed.
    const QString title = edtTitle->text();
    const QString year = edtYear->text();
    const QString key = m_lookupKey;
    const auto cancel = m_cancel;
    struct Media
    {
        // Travels with the result so that the handler can tell a movie without a poster, already
        // reported, from a download that failed.
        bool posterWanted = false;
        WebResult poster;
        QString posterPath;
        QString trailer;
    };
    // The service writes "N/A" for a missing value, so both that and an empty address mean that
    // there is nothing to download.
    const bool wanted = !posterAddress.isEmpty() &&
                        posterAddress.compare(QLatin1String("n/a"), Qt::CaseInsensitive) != 0;
    if (!wanted)
        dialogs().showMessage(QStringLiteral("No poster available."));
    const QString posterPath = PosterFileName(title, imdbId);
    // The body uses only locals, which are copied. Naming a member of the page in it would capture
    // this and reach the page from the other thread.
    inBackground<Media>(
        [=] {
            Media media;
            const MovieLookup lookup(key, cancel.get());
            media.posterWanted = wanted;
            media.posterPath = posterPath;
            if (wanted)
                media.poster = lookup.downloadPoster(posterAddress, posterPath);
            media.trailer = lookup.FindTrailerUrl(title, year);
            return media;
        },
        [this, imdbId, title](Media media) {
            if (media.posterWanted) {
                // The form gets the path only when the download succeeded and the file is really
                // on disk. A failure is reported, and the lookup goes on with the trailer and the
                // video.
                if (media.poster.ok && QFileInfo(media.posterPath).isFile()) {
                    Image_Add22->setText(media.posterPath);
                    showPoster(media.posterPath);
                    m_host.showFloatingPicture(media.posterPath);
                } else {
                    dialogs().showMessage(QStringLiteral("Poster download failed: ") +
                                          media.poster.error);
                }
            }
            ProgressBar1->setValue(3);
            You_Tube->setText(media.trailer);
            // The rest of the work sits in this callback because the matches arrive through it.
            // The page stays busy until the finish at its end, and the captures are copies because
            // the outer handler may be over by then.
            findVideos(title, [this, imdbId, title](QStringList matches) {
                if (matches.isEmpty()) {
                    dialogs().showMessage(QStringLiteral("No MP4 found for \"") + title +
                                          QStringLiteral("\" on the server."));
                    Edit17->setText(QStringLiteral("File not found on server"));
                } else {
                    Edit17->setText(ChooseVideoFile(title, matches));
                }
                const RecordForm::Hold hold(*m_form);
                int found = -1;
                const QString year = edtYear->text();
                // Starts at 1 because row 0 is the header, and stops at the first match.
                for (int row = 1; row < m_movies.rowCount() && found < 0; ++row) {
                    if (m_movies.cell(row, ColTitle).trimmed().isEmpty())
                        continue;
                    // A row with an identifier is compared by that alone, so a remake with the
                    // same title but another identifier does not match. A row without one needs
                    // the same title, ignoring case, and the same year: "heat" with 1995 matches
                    // "Heat" with 1995, but not with 1986.
                    const QString id = m_movies.cell(row, ColImdb).trimmed();
                    if (!id.isEmpty()
                            ? id.compare(imdbId, Qt::CaseInsensitive) == 0
                            : m_movies.cell(row, ColTitle).compare(title, Qt::CaseInsensitive) ==
                                      0 &&
                                  m_movies.cell(row, ColYear) == year)
                        found = row;
                }
                // The row must carry the identifier of the chosen hit, whatever the reply put into
                // this field, so it is set again before the form is stored.
                Edit11a->setText(imdbId);
                // Matches start at row 1, so -1 means none. The outcome is kept because found is
                // overwritten by the append, while the message below still has to say "updated" or
                // "added".
                const bool update = found > 0;
                if (!update) {
                    found = appendMovieRow();
                    // The header takes row 0, so a row's index is also its number: a movie
                    // appended as row 12 gets "12".
                    m_movies.setCell(found, ColNumber, QString::number(found));
                }
                storeFormInto(found);
                m_movies.setCurrentRow(found);
                dialogs().showMessage(
                    QStringLiteral("Movie \"") + title +
                    (update ? QStringLiteral("\" updated.") : QStringLiteral("\" added.")));
                // Comes after the last use of found, since sorting can move the row to another
                // index. The file is written afterwards and so receives the final order and
                // numbers.
                sortAndRenumber();
                updateCountCaption();
                if (hasMovies())
                    writeMoviesOrTell();
                finish();
            });
        });
}

// ---- The identifier and the trailers -----------------------------------------------------

void MoviesPage::lookUpImdbId()
{
    if (m_busy)
        return;
    const QString title = edtTitle->text().trimmed();
    if (title.isEmpty()) {
        dialogs().showMessage(QStringLiteral("Please enter a movie title first."));
        return;
    }
    setBusy(true);
    const QString key = edtApiKey->text().trimmed();
    const auto cancel = m_cancel;
    inBackground<RecordAnswer>(
        [key, title, cancel] {
            return readRecord(key, cancel.get(), &MovieLookup::titleUrl, title);
        },
        [this, title](RecordAnswer answer) {
            // Called first, so the error and empty exits below need no finish of their own, and
            // the messages appear once the operation is over.
            finish();
            if (!answer.result.ok) {
                dialogs().showError(QStringLiteral("Error fetching IMDb ID: ") +
                                    answer.result.error);
                return;
            }
            const QString id = RecordText(answer.fields, QStringLiteral("imdbID"));
            if (id.isEmpty()) {
                dialogs().showMessage(QStringLiteral("No IMDb ID found for \"") + title +
                                      QStringLiteral("\"."));
                return;
            }
            Edit11a->setText(id);
            int found = -1;
            // Only the title is compared, ignoring case, since the user gave no year; with several
            // equal titles the first row gets the identifier.
            for (int row = 1; row < m_movies.rowCount() && found < 0; ++row)
                if (m_movies.cell(row, ColTitle).compare(title, Qt::CaseInsensitive) == 0)
                    found = row;
            if (found < 0) {
                const RecordForm::Hold hold(*m_form);
                found = appendMovieRow();
            }
            // Needed for an appended row; a matched row takes over the typed spelling, so "heat"
            // becomes "Heat" when that was entered.
            m_movies.setCell(found, ColTitle, title);
            m_movies.setCell(found, ColImdb, id);
            dialogs().showMessage(QStringLiteral("IMDb ID ") + id +
                                  QStringLiteral(" added for \"") + title + QStringLiteral("\"."));
        });
}

void MoviesPage::fillAllYouTubeLinks()
{
    if (m_busy || !dialogs().askYesNo(QStringLiteral("Fill YouTube trailer links for ALL movies?")))
        return;
    struct Job
    {
        // Each job carries its row number and copies of the texts, so the worker does not read the
        // table. Title and year also let the handler recognise the row afterwards.
        int row;
        QString title, year;
        QString trailer;
    };
    QList<Job> jobs;
    for (int row = 1; row < m_movies.rowCount(); ++row) {
        const QString title = m_movies.cell(row, ColTitle).trimmed();
        const QString year = m_movies.cell(row, ColYear).trimmed();
        // Rows that already have a link are left alone, and so are rows lacking the title or year
        // that the trailer search takes.
        if (!title.isEmpty() && !year.isEmpty() &&
            m_movies.cell(row, ColYouTube).trimmed().isEmpty())
            jobs.append({row, title, year, {}});
    }
    setBusy(true);
    // The range counts table rows, not jobs, because the bar is set to row numbers. With 40 movies
    // it runs to 40, and jobs for rows 3 and 17 move it to 3 and then 17. The max keeps a table
    // without rows from giving -1.
    ProgressBar1->setRange(0, std::max(0, m_movies.rowCount() - 1));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    const auto cancel = m_cancel;
    QPointer<QProgressBar> bar = ProgressBar1;
    inBackground<QList<Job>>(
        [jobs, cancel, bar]() mutable {
            const MovieLookup lookup(QString(), cancel.get());
            for (Job& job : jobs) {
                // Checked before each search, so a cancelled run stops between two movies. The
                // links found so far are still returned, and the remaining jobs carry an empty
                // trailer.
                if (cancel->load())
                    break;
                job.trailer = lookup.FindTrailerUrl(job.title, job.year);
                const int row = job.row;
                // Widgets may be changed only on the window's thread, so the step is queued to the
                // thread the bar belongs to. The search does not wait for it.
                QMetaObject::invokeMethod(
                    bar,
                    [bar, row] {
                        if (bar)
                            bar->setValue(row);
                    },
                    Qt::QueuedConnection);
            }
            return jobs;
        },
        [this](QList<Job> done) {
            for (const Job& job : done)
                // The row is taken only while it still holds the same movie.
                if (job.row < m_movies.rowCount() &&
                    m_movies.cell(job.row, ColTitle).trimmed() == job.title &&
                    m_movies.cell(job.row, ColYouTube).trimmed().isEmpty())
                    m_movies.setCell(job.row, ColYouTube, job.trailer);
            // One write covers the whole run, after the links are in the table.
            if (hasMovies())
                writeMoviesOrTell();
            finish();
            dialogs().showMessage(QStringLiteral("YouTube trailer update complete."));
        });
}

} // namespace duv
