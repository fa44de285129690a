/*
 * Turns a table of movies into complete HTML pages returned as strings; writing them to disk is
 * left to the caller. The three page builders follow one path: a common head, the page's own
 * styles, one card for each row from row 1 on, then the closing markup, with a script on the two
 * dark pages. Each row first goes through cellsOf, which escapes the texts and settles which
 * picture, video and trailer links exist, so the builders only place ready values into templates.
 * Searching, sorting and picking happen later in the browser, on the finished cards.
 */
#include "media/movies/MovieHtml.h"

#include "media/movies/MovieTools.h"
#include "platform/Paths.h"
#include "services/HtmlExport.h"
#include "store/GridTable.h"

#include <QFileInfo>
#include <QUrl>

namespace duv {

using namespace movie;

namespace {

// The head element stays open here, because each page adds its own style block and then closes it.
// The pages hold characters outside ASCII, such as the dots in the search box, so the returned
// string has to be saved as UTF-8 to match the charset line.
const QString kHead = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n"
                                     "<title>My Movie Collection</title>\n");

// One table row made ready for the templates. The members are already escaped, so a builder
// inserts them as they are; a second pass would make the escapes themselves visible. An empty
// videoPath, videoUrl or trailer makes the page leave that line out, and an empty posterUrl brings
// the grey box.
struct MovieCells
{
    QString title, year, genre, director, actors, plot;
    QString posterUrl; // empty when the file is missing
    QString videoPath, videoUrl, trailer;
};

// Full encoding turns a space into %20 but leaves an & in the path alone, so the result still has
// to pass through HtmlText before it goes into an attribute.
QString fileUrl(const QString& cell)
{
    return QUrl::fromLocalFile(RecordFilePath(cell.trimmed())).toString(QUrl::FullyEncoded);
}

MovieCells cellsOf(const GridTable& movies, int row)
{
    MovieCells m;
    m.title = HtmlText(movies.cell(row, ColTitle));
    m.year = HtmlText(movies.cell(row, ColYear));
    m.genre = HtmlText(movies.cell(row, ColGenre));
    m.director = HtmlText(movies.cell(row, ColDirector));
    m.actors = HtmlText(movies.cell(row, ColActors));
    m.plot = HtmlText(movies.cell(row, ColPlot));
    // The picture is linked only if it is a regular file at the moment the page is built. A folder
    // or a vanished file leaves posterUrl empty, which gives the placeholder box instead of a
    // broken image.
    const QString poster = movies.cell(row, ColPoster).trimmed();
    if (!poster.isEmpty() && QFileInfo(RecordFilePath(poster)).isFile())
        m.posterUrl = HtmlText(fileUrl(poster));
    // Unlike the picture, the video is not looked for on disk: a cell that is not blank fills both
    // the path to show and the address to link. A blank one leaves both empty, so testing either
    // is enough.
    const QString video = movies.cell(row, ColVideo).trimmed();
    if (!video.isEmpty()) {
        m.videoPath = HtmlText(video);
        m.videoUrl = HtmlText(fileUrl(video));
    }
    const QString trailer = movies.cell(row, ColYouTube).trimmed();
    const QUrl trailerUrl(trailer);
    // Only web addresses become links: a cell cannot smuggle a script address in.
    if (trailerUrl.scheme() == QLatin1String("https") ||
        trailerUrl.scheme() == QLatin1String("http"))
        m.trailer = HtmlText(trailerUrl.toString(QUrl::FullyEncoded));
    return m;
}

} // namespace

// The plain page without script: cards stand one below the other with the picture floated left,
// and the video appears as path text, not as a link.
QString MovieListPage(const GridTable& movies)
{
    QString html =
        kHead + QStringLiteral(
                    "<style>\nbody{font-family:Arial,sans-serif;background:#f4f4f4;margin:20px;}\n"
                    ".movie{background:#fff;border-radius:10px;padding:15px;margin-bottom:20px;"
                    "box-shadow:0 2px 6px rgba(0,0,0,.15);overflow:hidden;}\n"
                    ".movie img,.movie .noposter{float:left;width:140px;margin-right:15px;}\n"
                    ".movie .noposter{height:200px;background:#ccc;}\n</style>\n</head>\n<body>\n"
                    "<h1>My Movie Collection</h1>\n");
    // Row 0 is passed over, here and in the other two builders. A table of three rows gives cards
    // for rows 1 and 2, and a table with one row or none gives a page without cards.
    for (int row = 1; row < movies.rowCount(); ++row) {
        const MovieCells m = cellsOf(movies, row);
        html += QStringLiteral("<div class=\"movie\">\n");
        html += m.posterUrl.isEmpty()
                    ? QStringLiteral("<div class=\"noposter\"></div>\n")
                    : QStringLiteral("<img src=\"%1\" alt=\"%2\">\n").arg(m.posterUrl, m.title);
        // The form of arg with several strings fills all places in one pass. Chained single calls
        // would scan the inserted title again, and a title containing %2 would have that part
        // replaced by the year.
        html += QStringLiteral("<h2>%1 (%2)</h2>\n").arg(m.title, m.year);
        html += QStringLiteral("<p><b>Genre:</b> %1</p>\n<p><b>Director:</b> %2</p>\n"
                               "<p><b>Actors:</b> %3</p>\n<p><b>Plot:</b> %4</p>\n")
                    .arg(m.genre, m.director, m.actors, m.plot);
        if (!m.videoPath.isEmpty())
            html += QStringLiteral("<p><b>MP4:</b> %1</p>\n").arg(m.videoPath);
        if (!m.trailer.isEmpty())
            html += QStringLiteral("<p><b>YouTube Trailer:</b> <a href=\"%1\" target=\"_blank\">"
                                   "Watch Trailer</a></p>\n")
                        .arg(m.trailer);
        html += QStringLiteral("</div>\n");
    }
    return html + QStringLiteral("</body>\n</html>\n");
}

// The class name movie ties this page together: the styles lay the cards out by it and the search
// script finds them by it, so it has to change in all places at once.
QString MoviePostersPage(const GridTable& movies)
{
    QString html =
        kHead +
        QStringLiteral(
            "<style>\nbody{background:#121212;color:#eee;font-family:Arial,sans-serif;margin:0;}\n"
            "#searchBox{display:block;margin:20px auto;width:50%;padding:10px;font-size:16px;}\n"
            ".grid{display:flex;flex-wrap:wrap;justify-content:center;gap:20px;padding:20px;}\n"
            ".movie{width:240px;background:#1e1e1e;border-radius:8px;padding:10px;"
            "transition:transform .2s;}\n.movie:hover{transform:scale(1.05);}\n"
            ".movie img{width:100%;cursor:pointer;}\n.noposter{height:350px;background:#555;}\n"
            "a{color:#4ea3ff;}\n#overlay{display:none;position:fixed;inset:0;"
            "background:rgba(0,0,0,.9);align-items:center;justify-content:center;}\n"
            "#overlay img{max-width:90%;max-height:90%;}\n"
            "#topButton{display:none;position:fixed;right:20px;bottom:20px;}\n</style>\n</head>\n"
            "<body>\n<input type=\"text\" id=\"searchBox\" placeholder=\"Search movies…\">\n"
            "<div class=\"grid\">\n");
    for (int row = 1; row < movies.rowCount(); ++row) {
        const MovieCells m = cellsOf(movies, row);
        html += QStringLiteral("<div class=\"movie\">\n");
        // Only a real picture gets the click handler; the placeholder has nothing to enlarge.
        // Passing this.src spares the code from quoting a file address inside script text.
        html += m.posterUrl.isEmpty()
                    ? QStringLiteral("<div class=\"noposter\"></div>\n")
                    : QStringLiteral("<img src=\"%1\" alt=\"%2\" onclick=\"enlarge(this.src)\">\n")
                          .arg(m.posterUrl, m.title);
        html += QStringLiteral("<h3>%1 (%2)</h3>\n").arg(m.title, m.year);
        html += QStringLiteral("<p><b>Genre:</b> %1</p>\n<p><b>Director:</b> %2</p>\n"
                               "<p><b>Actors:</b> %3</p>\n<p><b>Plot:</b> %4</p>\n")
                    .arg(m.genre, m.director, m.actors, m.plot);
        if (!m.trailer.isEmpty())
            html += QStringLiteral("<p><a href=\"%1\" target=\"_blank\">Watch Trailer</a></p>\n")
                        .arg(m.trailer);
        if (!m.videoPath.isEmpty())
            html += QStringLiteral("<p><b>MP4:</b> %1</p>\n").arg(m.videoPath);
        html += QStringLiteral("</div>\n");
    }
    // The script stands after the cards and the overlay because it looks up elements as soon as it
    // runs. The search compares the whole text of a card without regard to case, labels included,
    // so typing plot keeps every card. An emptied box matches at position 0 everywhere and brings
    // all cards back.
    html += QStringLiteral(
        "</div>\n<div id=\"overlay\" onclick=\"this.style.display='none'\"><img id=\"big\" "
        "alt=\"\"></div>\n<button id=\"topButton\" "
        "onclick=\"window.scrollTo({top:0,behavior:'smooth'})\">Top</button>\n<script>\n"
        "function enlarge(src){document.getElementById('big').src=src;"
        "document.getElementById('overlay').style.display='flex';}\n"
        "document.getElementById('searchBox').addEventListener('input',function(){"
        "var t=this.value.toLowerCase();document.querySelectorAll('.movie').forEach(function(c){"
        "c.style.display=c.textContent.toLowerCase().indexOf(t)>=0?'':'none';});});\n"
        "window.addEventListener('scroll',function(){document.getElementById('topButton')"
        ".style.display=window.scrollY>300?'block':'none';});\n</script>\n</body>\n</html>\n");
    return html;
}

// The page with the tool bar. The ids in the bar and the data attributes on buttons and cards are
// what the script at the end works with, so markup and script have to be changed together.
QString MovieToolsPage(const GridTable& movies)
{
    QString html =
        kHead +
        QStringLiteral(
            "<style>\nbody{background:#101418;color:#eee;font-family:Arial,sans-serif;margin:0;}\n"
            "body.light{background:#f4f4f4;color:#111;}\n"
            ".bar{position:sticky;top:0;background:#1b2330;padding:10px;display:flex;gap:10px;"
            "align-items:center;z-index:2;}\nbody.light .bar{background:#dde3ea;}\n"
            ".letters{padding:6px 10px;}\n.grid{display:flex;flex-wrap:wrap;justify-content:center;"
            "gap:18px;padding:18px;}\n.movie{width:230px;background:#1e2630;border-radius:8px;"
            "padding:10px;}\nbody.light .movie{background:#fff;}\n.movie.picked{outline:4px solid "
            "#f5c518;}\n.movie img{width:100%;cursor:pointer;}\n.noposter{height:330px;"
            "background:#555;}\n.tagline{font-style:italic;}\na{color:#4ea3ff;}\n#overlay{display:"
            "none;position:fixed;inset:0;background:rgba(0,0,0,.9);align-items:center;"
            "justify-content:center;z-index:3;}\n#overlay img{max-width:90%;max-height:90%;}\n"
            "</style>\n</head>\n<body>\n<div class=\"bar\">\n<h1>&#127909; My Movie "
            "Collection</h1>\n"
            "<input type=\"text\" id=\"search\" placeholder=\"Search...\">\n<select id=\"sort\">"
            "<option value=\"\">Sort...</option><option value=\"title\">Title (A–Z)</option>"
            "<option value=\"year\">Year (oldest first)</option><option value=\"genre\">Genre (A–Z)"
            "</option></select>\n<button id=\"random\">Random</button>\n<button id=\"theme\">"
            "Light/Dark</button>\n<button id=\"top\">Top</button>\n</div>\n<div class=\"letters\">"
            "<button data-letter=\"\">All</button>");
    // Makes 26 buttons; one arg call fills both places of %1, the data-letter value and the
    // caption. The All button before them carries an empty letter, which the script takes as no
    // letter filter.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        html += QStringLiteral("<button data-letter=\"%1\">%1</button>").arg(QLatin1Char(letter));
    html += QStringLiteral("</div>\n<div class=\"grid\" id=\"grid\">\n");
    for (int row = 1; row < movies.rowCount(); ++row) {
        const MovieCells m = cellsOf(movies, row);
        // The script sorts by these attributes and matches the letter buttons against data-title.
        // Their names have to equal the option values of the sort box, because the chosen value is
        // used directly as the key into dataset.
        html += QStringLiteral("<div class=\"movie\" data-title=\"%1\" data-year=\"%2\" "
                               "data-genre=\"%3\">\n")
                    .arg(m.title, m.year, m.genre);
        html += m.posterUrl.isEmpty()
                    ? QStringLiteral("<div class=\"noposter\"></div>\n")
                    : QStringLiteral("<img src=\"%1\" alt=\"%2\" onclick=\"enlarge(this.src)\">\n")
                          .arg(m.posterUrl, m.title);
        html += QStringLiteral("<h3>%1 (%2)</h3>\n<p class=\"tagline\">%3</p>\n")
                    .arg(m.title, m.year, m.genre);
        html += QStringLiteral("<p><b>Director:</b> %1</p>\n<p><b>Actors:</b> %2</p>\n"
                               "<p><b>Plot:</b> %3</p>\n")
                    .arg(m.director, m.actors, m.plot);
        if (!m.trailer.isEmpty())
            html += QStringLiteral("<p><a href=\"%1\" target=\"_blank\">&#127909; Watch Trailer"
                                   "</a></p>\n")
                        .arg(m.trailer);
        if (!m.videoUrl.isEmpty())
            html +=
                QStringLiteral("<p><a href=\"%1\">&#9658; Play Movie</a></p>\n").arg(m.videoUrl);
        html += QStringLiteral("</div>\n");
    }
    // A card stays visible when it contains the search text and its title starts with the chosen
    // letter: under T, The Matrix stays and Matrix goes. Sorting by year reads the leading digits,
    // so 1999–2003 counts as 1999, and a blank year counts as 0 and comes first. Appending a card
    // that is already in the grid moves it, so nothing is doubled and hidden cards stay hidden.
    // Random draws from the visible cards only and clears the earlier mark first.
    html += QStringLiteral(
        "</div>\n<div id=\"overlay\" onclick=\"this.style.display='none'\"><img id=\"big\" "
        "alt=\"\"></div>\n<script>\nvar grid=document.getElementById('grid');"
        "var cards=Array.prototype.slice.call(grid.querySelectorAll('.movie'));var letter='';\n"
        "function enlarge(src){document.getElementById('big').src=src;"
        "document.getElementById('overlay').style.display='flex';}\n"
        "function apply(){var t=document.getElementById('search').value.toLowerCase();"
        "cards.forEach(function(c){var ok=c.textContent.toLowerCase().indexOf(t)>=0&&"
        "(letter===''||c.dataset.title.toUpperCase().indexOf(letter)===0);"
        "c.style.display=ok?'':'none';});}\n"
        "document.getElementById('search').addEventListener('input',apply);\n"
        "document.querySelectorAll('.letters button').forEach(function(b){b.addEventListener("
        "'click',function(){letter=b.dataset.letter;apply();});});\n"
        "document.getElementById('sort').addEventListener('change',function(){var k=this.value;"
        "if(!k)return;cards.sort(function(a,b){if(k==='year')return(parseInt(a.dataset.year)||0)"
        "-(parseInt(b.dataset.year)||0);return a.dataset[k].localeCompare(b.dataset[k]);});"
        "cards.forEach(function(c){grid.appendChild(c);});});\n"
        "document.getElementById('random').addEventListener('click',function(){var v=cards."
        "filter(function(c){return c.style.display!=='none';});if(!v.length){alert('No movies "
        "visible to choose from.');return;}cards.forEach(function(c){c.classList.remove('picked')"
        ";});var c=v[Math.floor(Math.random()*v.length)];c.classList.add('picked');"
        "c.scrollIntoView({behavior:'smooth',block:'center'});});\n"
        "document.getElementById('theme').addEventListener('click',function(){document.body."
        "classList.toggle('light');});\ndocument.getElementById('top').addEventListener('click',"
        "function(){window.scrollTo({top:0,behavior:'smooth'});});\n</script>\n</body>\n</html>\n");
    return html;
}

} // namespace duv
