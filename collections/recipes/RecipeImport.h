#pragma once
// Recipes taken from a web page. Most recipe sites publish each recipe as schema.org "Recipe"
// data in a JSON-LD script block (for search engines); that block is read, not the page's
// layout, so the import does not break whenever a site is redesigned.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace duv {

struct RecipeStep
{
    QString text;
    // A section's name, heading the steps that follow it.
    bool section = false;
};

struct WebRecipe
{
    QString name;
    QStringList ingredients;
    QList<RecipeStep> steps;
    // An absolute http(s) address, or empty.
    QUrl image;
};

// The first Recipe in the page's JSON-LD blocks, found at the top, in a list, in "@graph" or
// inside another item; nullopt when the page has none. The texts are as published (they may
// hold markup and character references); a relative picture address is taken from baseUrl.
std::optional<WebRecipe> ReadRecipeJsonLd(const QByteArray& html, const QUrl& baseUrl);

// A published text as plain text: markup dropped, character references decoded, white space
// run together.
QString RecipePlainText(const QString& published);

// The recipe's text as the recipe pages keep it: "Ingredients:" with one ingredient a line,
// an empty line, then "Directions:" with the numbered steps.
QStringList RecipeLines(const WebRecipe& recipe);

// What an import brought back: the page's recipe and, when it names one, its picture.
struct FetchedRecipe
{
    // Why the page could not be fetched; empty when it was.
    QString error;
    std::optional<WebRecipe> recipe;
    // The picture's bytes; empty when there is none or it could not be fetched.
    QByteArray picture;
};

// Fetches the page and then its picture. Blocks; it runs off the window's thread.
FetchedRecipe FetchWebRecipe(const QUrl& address, const std::function<bool()>& keepGoing);

// Keeps a downloaded picture in the folder as a JPEG named after the recipe: only letters,
// digits, blanks, "-" and "_" of the title make the name, and an existing file is never
// replaced. The full path, or empty with the reason in error (not a picture, not writable).
QString StoreRecipePicture(const QByteArray& bytes, const QString& folder, const QString& title,
                           QString* error);

} // namespace duv
