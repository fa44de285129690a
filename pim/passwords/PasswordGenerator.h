#pragma once
// The password generator's rules, apart from its panel. Every random number comes from the
// system's secure source.
#include <QString>
#include <QStringList>

namespace duv {

struct PasswordRecipe
{
    int length = 7;
    bool numeric = true;      // length digits 1 to 9
    bool letters = false;     // length letters
    bool alfaNumeric = false; // half the length (halves to even) of letter + digit 0 to 8 pairs
};

// The 90 characters of "Random 1" ("#" twice, so 89 distinct) and the 26 of "Random 2".
extern const QString kRandomSet1;
extern const QString kRandomSet2;

// length / 2 rounded to the nearest whole number, halves to the even neighbour.
int HalfToEven(int length);
// The letter for one draw g in [0, 121]: always "A".."Y" or "a".."z".
QChar LetterForDraw(int g);

QString GeneratePassword(const PasswordRecipe& recipe);
// count passwords; none when count <= 0.
QStringList GeneratePasswords(const PasswordRecipe& recipe, int count);

// The length a set allows: at most its size - 1 when asked for more (and for kRandomSet1 at
// its full size too, since only 89 of its characters differ).
int RandomLengthFor(const QString& set, int length);
// One password of distinct characters drawn from the set.
QString RandomPassword(const QString& set, int length);
QStringList RandomPasswords(const QString& set, int length, int count);

} // namespace duv
