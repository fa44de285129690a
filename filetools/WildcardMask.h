#pragma once
// File-name masks with the wildcard rules of the system our users' data comes from: "*" and
// "?" as its directory search applies them, letters compared without case. So "*.jpg" also
// finds "a.JPG", "*.*" finds names without a dot, "*." finds only those, and "?" before a
// dot or at the end may match nothing ("????.txt" finds "ab.txt").
#include <QString>
#include <QStringView>
#include <vector>

namespace duv {

class WildcardMask
{
public:
    explicit WildcardMask(const QString& mask);

    bool matches(QStringView name) const;
    // The same for a name as the file system returns it (8-bit, UTF-8 on this system); only
    // decodes the name when the mask needs more than a plain comparison.
    bool matchesLocal(const char* name, size_t length) const;

private:
    enum class Token : char { Literal, Star, DosStar, DosQm, DosDot };
    struct Step
    {
        Token token;
        QChar ch; // the folded letter of a Literal
    };
    // Common masks skip the general matcher.
    enum class Shape { Nothing, All, Suffix, Exact, General };

    bool matchGeneral(QStringView name) const;

    std::vector<Step> m_steps;
    Shape m_shape = Shape::General;
    QString m_literal;         // folded text of a Suffix or Exact mask
    QByteArray m_asciiLiteral; // the same in lower-case ASCII, when it is ASCII
};

} // namespace duv
