/*
 * Turns the album table into one web page, returned as text, with its styles and script built in.
 * MusicCollectionPage writes the head and toolbar, adds one card per data row through albumCard,
 * and ends with the script that searches, filters, sorts and picks among these cards in the
 * browser. Cell text is escaped before it enters the markup, and pictures are linked by file
 * address, so they show only where those files can be reached. The data attributes, ids and class
 * names are shared between the card builder, the styles and the script, and have to be changed
 * together.
 */
#include "media/music/MusicHtml.h"

#include "media/music/MusicColumns.h"
#include "platform/Paths.h"
#include "services/HtmlExport.h"
#include "store/GridTable.h"

#include <QFileInfo>
#include <QUrl>

namespace duv {

using namespace music;

namespace {

// Already markup, with the note sign as a character reference, so it goes into the title and the
// heading without HtmlText, which would turn the reference into visible text.
const QString kTitle = QStringLiteral("&#127925; My Music Collection");

// The picture of a cell as an escaped file: address; empty when its file is missing.
QString pictureUrl(const QString& cell)
{
    const QString path = RecordFilePath(cell.trimmed());
    if (cell.trimmed().isEmpty() || !QFileInfo(path).isFile())
        return {};
    // Two encodings, in this order: the URL form turns a space into %20, and the HTML step then
    // takes care of characters such as an ampersand, which a URL may keep but an attribute needs
    // escaped.
    return HtmlText(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
}

// Inserts both arguments as they are, so the caller must pass them escaped, as pictureUrl and the
// text helper of albumCard do. A click calls the enlarge function of the page's script.
QString pictureTag(const QString& url, const QString& alt)
{
    // Both values go into one arg call, which replaces the markers in a single pass. With chained
    // calls, the %20 of an encoded address could itself be taken for a marker.
    return QStringLiteral(
               "<img class=\"cover\" src=\"%1\" alt=\"%2\" onclick=\"enlarge(this.src)\">\n")
        .arg(url, alt);
}

QString albumCard(const GridTable& music, int row)
{
    const auto text = [&](int column) { return HtmlText(music.cell(row, column)); };
    const QString title = text(ColTitle);
    // The script reads these attributes: the sort box uses its option values "title", "artist" and
    // "genre" as their names, and the letter buttons test the title.
    QString card = QStringLiteral("<div class=\"item\" data-title=\"%1\" data-artist=\"%2\" "
                                  "data-genre=\"%3\">\n")
                       .arg(title, text(ColArtist), text(ColGenre));
    // A missing cover leaves a grey box of the same width, whereas a missing extra picture further
    // down is simply left out.
    const QString cover = pictureUrl(music.cell(row, ColCover));
    card += cover.isEmpty() ? QStringLiteral("<div class=\"placeholder\"></div>\n")
                            : pictureTag(cover, title);
    card += QStringLiteral("<div class=\"name\"><b>%1</b></div>\n").arg(title);
    const std::pair<const char*, int> lines[] = {
        {"Artist:", ColArtist}, {"Genre:", ColGenre},    {"Released:", ColReleased},
        {"Format:", ColFormat}, {"Rating:", ColRatings}, {"Label:", ColLabel},
    };
    for (const auto& [label, column] : lines)
        card += QStringLiteral("<div><b>%1</b> %2</div>\n").arg(QLatin1String(label), text(column));
    // Relies on the four image columns standing next to each other in the enum.
    for (int column = ColImage1; column <= ColImage4; ++column) {
        const QString picture = pictureUrl(music.cell(row, column));
        if (!picture.isEmpty())
            card += pictureTag(picture, title);
    }
    if (!music.cell(row, ColText).isEmpty()) {
        QString lyrics = text(ColText);
        // The bar separates lines in the cell, so "Intro|Outro" shows as two lines. The
        // replacement has to follow the escaping, or the line breaks would be escaped too and
        // appear as text.
        lyrics.replace(QLatin1Char('|'), QStringLiteral("<br>"));
        card += QStringLiteral("<hr>\n<div><b>Lyrics:</b><br>%1</div>\n").arg(lyrics);
    }
    return card + QStringLiteral("</div>\n");
}

} // namespace

QString MusicCollectionPage(const GridTable& music)
{
    // The dark look is the default, and the rules under body.light override it once the script
    // sets that class. The overlay and the toTop button start hidden, and the script shows them.
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"UTF-8\">\n<title>") +
        kTitle +
        QStringLiteral(
            "</title>\n<style>\n"
            "body{background:#121212;color:#eee;font-family:Arial,sans-serif;margin:0;}\n"
            "body.light{background:#f4f4f4;color:#111;}\n"
            ".topbar{position:sticky;top:0;z-index:2;background:#1e1e1e;padding:10px;"
            "display:flex;flex-wrap:wrap;gap:10px;align-items:center;}\n"
            "body.light .topbar{background:#dde3ea;}\n.topbar h1{margin:0 10px 0 0;"
            "font-size:22px;}\n.letters{padding:8px 10px;}\n.letters button{margin:2px;}\n"
            ".grid{display:flex;flex-wrap:wrap;justify-content:center;gap:18px;padding:18px;}\n"
            ".item{width:230px;background:#1e1e1e;border-radius:8px;padding:10px;}\n"
            "body.light .item{background:#fff;}\n.item.picked{outline:4px solid #f5c518;}\n"
            ".item .cover{width:230px;cursor:pointer;display:block;margin-bottom:6px;}\n"
            ".placeholder{width:230px;height:230px;background:#555;margin-bottom:6px;}\n"
            ".name{margin:6px 0;}\n#overlay{display:none;position:fixed;inset:0;z-index:3;"
            "background:rgba(0,0,0,.9);align-items:center;justify-content:center;}\n"
            "#overlay img{max-width:92%;max-height:92%;}\n#toTop{display:none;position:fixed;"
            "right:20px;bottom:20px;z-index:2;}\n</style>\n</head>\n<body>\n"
            "<div class=\"topbar\">\n<h1>") +
        kTitle +
        QStringLiteral(
            "</h1>\n<input type=\"text\" id=\"searchBox\" placeholder=\"Search...\">\n"
            "<select id=\"sortBox\"><option value=\"\">Sort...</option>"
            "<option value=\"title\">Title (A–Z)</option>"
            "<option value=\"artist\">Artist (A–Z)</option>"
            "<option value=\"genre\">Genre (A–Z)</option></select>\n"
            "<button id=\"randomButton\">Random</button>\n"
            "<button id=\"themeButton\">Light/Dark</button>\n"
            "<button id=\"topButton\">Top</button>\n</div>\n"
            "<div class=\"letters\"><button id=\"az_All\" data-letter=\"\">All</button>");
    // Adds 26 buttons beside "All", whose empty letter switches the filter off. One arg call fills
    // all three places of the marker.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        html += QStringLiteral("<button id=\"az_%1\" data-letter=\"%1\">%1</button>")
                    .arg(QLatin1Char(letter));
    html += QStringLiteral("</div>\n<div class=\"grid\" id=\"grid\">\n");
    // Row 0 is the header; a table with no other row gives an empty grid.
    for (int row = 1; row < music.rowCount(); ++row)
        html += albumCard(music, row);
    // The script stands after the cards because it collects them as soon as it runs. A card shows
    // only if it passes both filters: with "T" and "live", the title must begin with T and the
    // card's text, lyrics included, must contain "live" in any case. Sorting appends the existing
    // cards again, which moves them without copying, so hidden ones stay hidden. Random picks
    // among the visible cards and does nothing when there are none.
    html += QStringLiteral(
        "</div>\n<div id=\"overlay\" onclick=\"this.style.display='none'\"><img id=\"big\" "
        "alt=\"\"></div>\n<button id=\"toTop\">Top</button>\n<script>\n"
        "var grid=document.getElementById('grid');"
        "var cards=Array.prototype.slice.call(grid.querySelectorAll('.item'));var letter='';\n"
        "function enlarge(src){document.getElementById('big').src=src;"
        "document.getElementById('overlay').style.display='flex';}\n"
        "function toTop(){window.scrollTo({top:0,behavior:'smooth'});}\n"
        "function apply(){var t=document.getElementById('searchBox').value.toLowerCase();"
        "cards.forEach(function(c){var ok=c.textContent.toLowerCase().indexOf(t)>=0&&"
        "(letter===''||c.dataset.title.toUpperCase().indexOf(letter)===0);"
        "c.style.display=ok?'':'none';});}\n"
        "document.getElementById('searchBox').addEventListener('input',apply);\n"
        "document.querySelectorAll('.letters button').forEach(function(b){b.addEventListener("
        "'click',function(){letter=b.dataset.letter;apply();});});\n"
        "document.getElementById('sortBox').addEventListener('change',function(){var k=this.value;"
        "if(!k)return;cards.sort(function(a,b){return a.dataset[k].localeCompare(b.dataset[k]);});"
        "cards.forEach(function(c){grid.appendChild(c);});});\n"
        "document.getElementById('randomButton').addEventListener('click',function(){var v=cards."
        "filter(function(c){return c.style.display!=='none';});if(!v.length)return;"
        "cards.forEach(function(c){c.classList.remove('picked');});"
        "var c=v[Math.floor(Math.random()*v.length)];c.classList.add('picked');"
        "c.scrollIntoView({behavior:'smooth',block:'center'});});\n"
        "document.getElementById('themeButton').addEventListener('click',function(){"
        "document.body.classList.toggle('light');});\n"
        "document.getElementById('topButton').addEventListener('click',toTop);\n"
        "document.getElementById('toTop').addEventListener('click',toTop);\n"
        "window.addEventListener('scroll',function(){document.getElementById('toTop')"
        ".style.display=window.scrollY>300?'block':'none';});\n</script>\n</body>\n</html>\n");
    return html;
}

} // namespace duv
