/*
 * Turns a recipe page into a recipe and a stored picture. FetchWebRecipe downloads the page and
 * ReadRecipeJsonLd searches its JSON-LD blocks, handing the parsed values to small recursive
 * readers that accept the several shapes sites use for types, texts, steps and images. The picture
 * is then fetched in a second request, and its failure does not cost the recipe. Texts stay as
 * published until RecipeLines or StoreRecipePicture passes them through RecipePlainText, so a
 * caller showing a raw field must do the same. The functions here share no state, and
 * StoreRecipePicture is the one step that writes to disk.
 */
#include "collections/recipes/RecipeImport.h"

#include "platform/Net.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocumentFragment>

namespace duv {

namespace {

// Items nest (a page's "@graph", a web page's "mainEntity"); far deeper is not a recipe.
constexpr int kMaxDepth = 12;

// Accepts one type name or a list of them: ["Recipe", "NewsArticle"] counts as a recipe. A missing
// type becomes an empty list here, so it matches nothing.
bool isRecipeType(const QJsonValue& type)
{
    const auto names = [](const QString& name) {
        // "Recipe", also written as "http://schema.org/Recipe".
        return name == QLatin1String("Recipe") || name.endsWith(QLatin1String("/Recipe"));
    };
    if (type.isString())
        return names(type.toString());
    const QJsonArray types = type.toArray();
    return std::any_of(types.begin(), types.end(),
                       [&](const QJsonValue& t) { return names(t.toString()); });
}

// Searches depth first and returns the first match, so an item that is itself a recipe wins over
// one nested inside it. The depth grows by one for each list or object entered, which bounds the
// recursion whatever the page holds.
std::optional<QJsonObject> findRecipe(const QJsonValue& value, int depth)
{
    if (depth > kMaxDepth)
        return std::nullopt;
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            if (auto found = findRecipe(item, depth + 1))
                return found;
        return std::nullopt;
    }
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    if (isRecipeType(object.value(QLatin1String("@type"))))
        return object;
    // Only objects and lists can hold a recipe, so plain values are passed over without a call.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it->isObject() || it->isArray())
            if (auto found = findRecipe(*it, depth + 1))
                return found;
    return std::nullopt;
}

// Reduces a value to one text. A list gives its first entry, and an empty list an undefined value
// and so an empty text; a number is written out, 4 becoming "4". Objects and other kinds give an
// empty text.
QString textOf(const QJsonValue& value)
{
    if (value.isArray())
        return textOf(value.toArray().first());
    if (value.isDouble())
        return QString::number(value.toDouble());
    return value.toString();
}

// Gives one entry per text that is not blank, and treats a single text as a list of one. Texts are
// kept untrimmed.
QStringList textsOf(const QJsonValue& value)
{
    QStringList texts;
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            if (!textOf(item).trimmed().isEmpty())
                texts << textOf(item);
    } else if (!textOf(value).trimmed().isEmpty()) {
        texts << textOf(value);
    }
    return texts;
}

// Instructions come as one text, a list of texts, a list of HowToStep items or HowToSection
// items holding such steps.
void collectSteps(const QJsonValue& value, QList<RecipeStep>& steps, int depth)
{
    if (depth > kMaxDepth)
        return;
    // One long text is cut at its line breaks, each line that is not blank becoming a step:
    // "Mix.\n\nBake." gives two.
    if (value.isString()) {
        for (const QString& line : value.toString().split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                steps << RecipeStep{line, false};
        return;
    }
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            collectSteps(item, steps, depth + 1);
        return;
    }
    const QJsonObject object = value.toObject();
    if (object.isEmpty())
        return;
    const QJsonValue items = object.value(QLatin1String("itemListElement"));
    // An item with "itemListElement" is a section: its name goes in first, flagged as a heading,
    // and then its steps, so that the flat list keeps the reading order.
    if (!items.isUndefined()) {
        const QString name = textOf(object.value(QLatin1String("name")));
        if (!name.trimmed().isEmpty())
            steps << RecipeStep{name, true};
        collectSteps(items, steps, depth + 1);
        return;
    }
    // A single step usually carries "text"; the name stands in when that is blank, and a step with
    // neither is dropped.
    QString text = textOf(object.value(QLatin1String("text")));
    if (text.trimmed().isEmpty())
        text = textOf(object.value(QLatin1String("name")));
    if (!text.trimmed().isEmpty())
        steps << RecipeStep{text, false};
}

// Takes the first usable address from a text, a list or an image object, where "url" goes before
// "contentUrl". An invalid QUrl means that there is no picture.
QUrl imageOf(const QJsonValue& value, const QUrl& base)
{
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            if (const QUrl url = imageOf(item, base); url.isValid())
                return url;
        return {};
    }
    QString address = value.toString();
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        address = object.value(QLatin1String("url")).toString();
        if (address.isEmpty())
            address = object.value(QLatin1String("contentUrl")).toString();
    }
    if (address.trimmed().isEmpty())
        return {};
    // A relative address is completed from the page's own: "pie.jpg" on a page at /cakes/list.html
    // becomes /cakes/pie.jpg. The scheme is tested after this step, because a relative address has
    // none before it.
    const QUrl url = base.resolved(QUrl(address.trimmed()));
    // Only a web address is fetched: never a local file or another scheme a page names.
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    return url;
}

} // namespace

std::optional<WebRecipe> ReadRecipeJsonLd(const QByteArray& html, const QUrl& baseUrl)
{
    // The lazy match ends each block at its own closing tag; a greedy one would run on to the last
    // script of the page. The quotes around the type are optional.
    static const QRegularExpression block(
        QStringLiteral(
            R"(<script\b[^>]*\btype\s*=\s*["']?application/ld\+json\b[^>]*>(.*?)</script\s*>)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QString page = QString::fromUtf8(html);
    for (auto it = block.globalMatch(page); it.hasNext();) {
        const QJsonDocument document =
            QJsonDocument::fromJson(it.next().captured(1).trimmed().toUtf8());
        // A block that does not parse yields an empty object, in which no recipe is found, so the
        // loop simply goes on to the next block.
        const QJsonValue top =
            document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        const std::optional<QJsonObject> found = findRecipe(top, 0);
        if (!found)
            continue;
        WebRecipe recipe;
        recipe.name = textOf(found->value(QLatin1String("name")));
        // Some pages use the older property name "ingredients"; it is read only when
        // "recipeIngredient" is absent.
        QJsonValue ingredients = found->value(QLatin1String("recipeIngredient"));
        if (ingredients.isUndefined())
            ingredients = found->value(QLatin1String("ingredients"));
        recipe.ingredients = textsOf(ingredients);
        collectSteps(found->value(QLatin1String("recipeInstructions")), recipe.steps, 0);
        recipe.image = imageOf(found->value(QLatin1String("image")), baseUrl);
        return recipe;
    }
    return std::nullopt;
}

QString RecipePlainText(const QString& published)
{
    QString text = published;
    // Only text with "<" or "&" needs the HTML parser, which turns "Salt &amp; pepper" into "Salt
    // & pepper".
    if (text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('&')))
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    // Line breaks become blanks here, so one ingredient or step takes exactly one line in
    // RecipeLines.
    return text.simplified();
}

QStringList RecipeLines(const WebRecipe& recipe)
{
    QStringList ingredients;
    for (const QString& ingredient : recipe.ingredients)
        if (const QString line = RecipePlainText(ingredient); !line.isEmpty())
            ingredients << line;
    QStringList steps;
    // Counts only real steps that have text left. A section "Dough" with two steps and a section
    // "Filling" with one give Dough, 1., 2., Filling, 3.
    int number = 0;
    for (const RecipeStep& step : recipe.steps) {
        const QString line = RecipePlainText(step.text);
        if (line.isEmpty())
            continue;
        // A section's name heads its steps, which are numbered on from the section before.
        steps << (step.section ? line : QStringLiteral("%1. %2").arg(++number).arg(line));
    }
    QStringList lines;
    if (!ingredients.isEmpty())
        lines << QStringLiteral("Ingredients:") << ingredients;
    if (!steps.isEmpty()) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("Directions:") << steps;
    }
    return lines;
}

FetchedRecipe FetchWebRecipe(const QUrl& address, const std::function<bool()>& keepGoing)
{
    FetchedRecipe fetched;
    HttpRequest request;
    request.url = address;
    request.maxBytes = 16 * 1024 * 1024;
    request.headers << QByteArrayLiteral("Accept: text/html,application/xhtml+xml");
    const HttpReply page = HttpGet(request, keepGoing);
    if (!page.ok) {
        fetched.error = page.error;
        return fetched;
    }
    fetched.recipe = ReadRecipeJsonLd(page.body, address);
    // No recipe and an empty error together mean that the page was read but holds no recipe; the
    // caller tells the two cases apart that way.
    if (!fetched.recipe || fetched.recipe->image.isEmpty())
        return fetched;
    HttpRequest picture;
    picture.url = fetched.recipe->image;
    picture.headers << QByteArrayLiteral("Accept: image/*");
    const HttpReply reply = HttpGet(picture, keepGoing);
    // The recipe is worth having without its picture.
    if (reply.ok)
        fetched.picture = reply.body;
    return fetched;
}

QString StoreRecipePicture(const QByteArray& bytes, const QString& folder, const QString& title,
                           QString* error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The format is found from the bytes, not from an address or a file name, and decides below
    // whether they are kept or converted.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("The recipe's picture is not a picture this program can read.");
        return {};
    }
    // The name comes from the page: nothing in it may lead out of the folder.
    QString name;
    for (const QChar c : RecipePlainText(title))
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
            c == QLatin1Char('_'))
            name += c;
    // Dropping characters can leave double blanks, and the cut at 80 can leave one at the end,
    // hence the cleaning before and after it. "Mac/Cheese: Best!" becomes "MacCheese Best".
    name = name.simplified().left(80).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Recipe");
    if (!CreateFolderPath(folder)) {
        *error = QStringLiteral("Cannot create the folder \"%1\".").arg(folder);
        return {};
    }
    const QDir dir(folder);
    QString path = dir.filePath(name + QStringLiteral(".jpg"));
    // With "Pie.jpg" and "Pie 2.jpg" present, the new file is "Pie 3.jpg".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 %2.jpg").arg(name).arg(n));

    // Picture strips list JPEG files: a JPEG is kept as it came, anything else converted.
    QSaveFile file(path);
    // QSaveFile puts the file under its final name only at commit, so a write that fails part way
    // leaves no broken picture in the folder.
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        (format == "jpeg" ? file.write(bytes) == bytes.size() : image.save(&file, "JPG", 90)) &&
        file.commit();
    if (!written) {
        *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return {};
    }
    return path;
}

} // namespace duv
