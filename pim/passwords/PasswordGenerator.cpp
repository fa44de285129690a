/*
 * Builds random passwords as strings for a caller to show. Recipe passwords chain digits, letters
 * and letter-digit pairs, one run for each kind that is switched on; set passwords draw distinct
 * characters from a given string. The random numbers come from SecureRandomUniform(), and no state
 * is kept between calls.
 */
#include "pim/passwords/PasswordGenerator.h"

#include "platform/Secrets.h"

namespace duv {

const QString kRandomSet1 = QStringLiteral(
    "!#$%&/()=?@<>|{[]}\\*~+#;:.-_ABCDEFGHIJKLMabcdefghijklm0123456789NOPQRSTUVWXYZnopqrstuvwxyz");
const QString kRandomSet2 = QStringLiteral("abcdefghijklmnopqrstuvwxyz");

namespace {

QChar randomLetter()
{
    return LetterForDraw(int(SecureRandomUniform(122)));
}

QChar randomDigit(char first, char last)
{
    return QChar(first + int(SecureRandomUniform(quint32(last - first + 1))));
}

int distinctCount(const QString& set)
{
    QString seen;
    for (const QChar c : set)
        if (!seen.contains(c))
            seen.append(c);
    return int(seen.size());
}

} // namespace

int HalfToEven(int length)
{
    const int half = length / 2;
    if (length % 2 == 0)
        return half;
    return half % 2 == 0 ? half : half + 1;
}

// The first two steps fold a draw into 65 to 122: 64 becomes 129, then 119, "w". The switch moves
// 90 to 96, which are "Z" and the signs after it, onto other letters: 25 becomes 90, then 68, "D".
QChar LetterForDraw(int g)
{
    if (g < 65)
        g += 65;
    if (g > 122)
        g -= 10;
    switch (g) {
    case 90:
        g = 68;
        break;
    case 91:
        g = 69;
        break;
    case 92:
        g = 97;
        break;
    case 93:
        g = 98;
        break;
    case 94:
        g = 71;
        break;
    case 95:
        g = 75;
        break;
    case 96:
        g = 80;
        break;
    default:
        break;
    }
    return QChar(g);
}

// The kinds add up: length 7 with all three gives 7 digits, 7 letters and 4 pairs, 22 characters.
// With none switched on the password is empty.
QString GeneratePassword(const PasswordRecipe& recipe)
{
    QString password;
    const int length = std::max(0, recipe.length);
    if (recipe.numeric)
        for (int i = 0; i < length; ++i)
            password.append(randomDigit('1', '9'));
    if (recipe.letters)
        for (int i = 0; i < length; ++i)
            password.append(randomLetter());
    if (recipe.alfaNumeric)
        for (int i = 0; i < HalfToEven(length); ++i) {
            password.append(randomLetter());
            password.append(randomDigit('0', '8'));
        }
    return password;
}

QStringList GeneratePasswords(const PasswordRecipe& recipe, int count)
{
    QStringList passwords;
    for (int i = 0; i < count; ++i)
        passwords.append(GeneratePassword(recipe));
    return passwords;
}

int RandomLengthFor(const QString& set, int length)
{
    const int size = int(set.size());
    if (length > size)
        length = size - 1;
    // Asking for every character of a set that repeats one would never end.
    return std::clamp(length, 0, distinctCount(set));
}

QString RandomPassword(const QString& set, int length)
{
    length = RandomLengthFor(set, length);
    QString password;
    // A repeated character is drawn again, so the loop can end only because RandomLengthFor() caps
    // length at the number of distinct characters. For an empty set that cap is 0, and at() is not
    // reached.
    while (password.size() < length) {
        const QChar c = set.at(qsizetype(SecureRandomUniform(quint32(set.size()))));
        if (!password.contains(c))
            password.append(c);
    }
    return password;
}

QStringList RandomPasswords(const QString& set, int length, int count)
{
    QStringList passwords;
    for (int i = 0; i < count; ++i)
        passwords.append(RandomPassword(set, length));
    return passwords;
}

} // namespace duv
