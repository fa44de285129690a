#pragma once
// The addresses of web searches the pages open: a service's host from the settings, its
// search path and the searched words escaped whole, so "&", "#" or "+" in them stay words.
#include <QString>
#include <QUrl>

namespace duv {

// How the blanks between the searched words are written.
enum class Blanks { Plus, Percent };

// The words as one query value: every byte of their UTF-8 but letters, digits and "-._~"
// escaped as "%XX", blanks as "+" or "%20".
QString EncodeQueryText(const QString& words, Blanks blanks = Blanks::Plus);

struct WebSearch
{
    const char* service;     // the host is the setting "Hosts/<service>"
    const char* defaultHost; // when that is unset
    const char* search;      // path and query up to the words
    const char* tail = "";   // what follows the words
};

// The host (without trailing slashes) + search + the escaped words + more + tail; more holds
// query items a caller adds before the site's own tail.
QUrl WebSearchUrl(const WebSearch& site, const QString& words, Blanks blanks,
                  const QString& more = {});

// Google Images, in the short form the pages send and in the form of a desktop browser's search
// box, which the pages with a browser of their own show.
inline constexpr WebSearch kImageSearch{"GoogleSearch", "https://www.google.com",
                                        "/search?tbm=isch&q="};
inline constexpr WebSearch kBrowserImageSearch{
    "GoogleSearch", "https://www.google.com",
    "/search?site=&tbm=isch&source=hp&biw=1920&bih=921&q="};

} // namespace duv
