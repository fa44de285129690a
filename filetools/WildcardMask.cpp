#include "filetools/WildcardMask.h"

#include <QVarLengthArray>

namespace duv {

namespace {

// Letters compare as the system compares them: both sides in upper case.
inline QChar upper(QChar c)
{
    return c.toUpper();
}

inline char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool isAscii(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

WildcardMask::WildcardMask(const QString& mask)
{
    // "*.*" means every name, including those without a dot.
    const QString m = mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
    if (m.isEmpty() || m.contains(QLatin1Char('/')) || m.contains(QChar(0))) {
        m_shape = Shape::Nothing;
        return;
    }
    // The system's translation of the mask: "?" matches one character or nothing before a
    // dot and at the end; a dot before "?" or "*" (or ending the mask) also matches the end of
    // a name without extension; a "*" before a dot never eats the name's last dot.
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m.at(i);
        const bool last = i + 1 == m.size();
        if (c == QLatin1Char('?') || c == QLatin1Char('*')) {
            if (!m_steps.empty() && m_steps.back().token == Token::Literal &&
                m_steps.back().ch == QLatin1Char('.'))
                m_steps.back().token = Token::DosDot;
            if (c == QLatin1Char('?'))
                m_steps.push_back({Token::DosQm, c});
            else
                m_steps.push_back(
                    {!last && m.at(i + 1) == QLatin1Char('.') ? Token::DosStar : Token::Star, c});
        } else if (c == QLatin1Char('.') && last) {
            m_steps.push_back({Token::DosDot, c});
        } else {
            m_steps.push_back({Token::Literal, upper(c)});
        }
    }

    size_t literals = 0;
    size_t stars = 0;
    for (const Step& s : m_steps) {
        literals += s.token == Token::Literal;
        stars += s.token == Token::Star;
    }
    const Token first = m_steps.front().token;
    if (stars == m_steps.size()) {
        m_shape = Shape::All;
    } else if (literals == m_steps.size()) {
        m_shape = Shape::Exact;
    } else if ((first == Token::Star || first == Token::DosStar) &&
               literals == m_steps.size() - 1) {
        // A leading "*" before a dot cannot reach past the name's last dot, but the literal
        // tail holds a dot itself, so the last dot is always inside the tail: a plain suffix.
        m_shape = Shape::Suffix;
    }
    if (m_shape == Shape::Exact || m_shape == Shape::Suffix) {
        for (const Step& s : m_steps)
            if (s.token == Token::Literal)
                m_literal += s.ch;
        bool ascii = true;
        for (QChar c : m_literal)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            m_asciiLiteral = m_literal.toLower().toLatin1();
    }
}

bool WildcardMask::matches(QStringView name) const
{
    switch (m_shape) {
    case Shape::Nothing:
        return false;
    case Shape::All:
        return !name.isEmpty();
    case Shape::Exact:
    case Shape::Suffix: {
        const qsizetype n = m_literal.size();
        if (name.size() < n || (m_shape == Shape::Exact && name.size() != n))
            return false;
        const QStringView tail = name.right(n);
        for (qsizetype i = 0; i < n; ++i)
            if (upper(tail.at(i)) != m_literal.at(i))
                return false;
        return true;
    }
    case Shape::General:
        break;
    }
    return matchGeneral(name);
}

bool WildcardMask::matchesLocal(const char* name, size_t length) const
{
    if (m_shape == Shape::Nothing)
        return false;
    if (m_shape == Shape::All)
        return length > 0;
    if ((m_shape == Shape::Exact || m_shape == Shape::Suffix) && !m_asciiLiteral.isEmpty() &&
        isAscii(name, length)) {
        const size_t n = size_t(m_asciiLiteral.size());
        if (length < n || (m_shape == Shape::Exact && length != n))
            return false;
        const char* tail = name + (length - n);
        for (size_t i = 0; i < n; ++i)
            if (asciiLower(tail[i]) != m_asciiLiteral[qsizetype(i)])
                return false;
        return true;
    }
    return matches(QString::fromUtf8(name, qsizetype(length)));
}

bool WildcardMask::matchGeneral(QStringView name) const
{
    // A walk of every position of the mask at once (no backtracking, linear in the name).
    const size_t n = m_steps.size();
    const qsizetype len = name.size();
    const qsizetype lastDot = name.lastIndexOf(QLatin1Char('.'));
    QVarLengthArray<char, 64> current(qsizetype(n + 1));
    QVarLengthArray<char, 64> next(qsizetype(n + 1));

    // Steps that may match nothing at this place of the name.
    auto close = [&](QVarLengthArray<char, 64>& set, qsizetype pos) {
        const bool atEnd = pos >= len;
        const bool atDot = !atEnd && name.at(pos) == QLatin1Char('.');
        for (size_t i = 0; i < n; ++i) {
            if (!set[qsizetype(i)])
                continue;
            switch (m_steps[i].token) {
            case Token::Star:
            case Token::DosStar:
                set[qsizetype(i + 1)] = 1;
                break;
            case Token::DosQm:
                if (atEnd || atDot)
                    set[qsizetype(i + 1)] = 1;
                break;
            case Token::DosDot:
                if (atEnd)
                    set[qsizetype(i + 1)] = 1;
                break;
            case Token::Literal:
                break;
            }
        }
    };

    std::fill(current.begin(), current.end(), 0);
    current[0] = 1;
    close(current, 0);
    for (qsizetype pos = 0; pos < len; ++pos) {
        const QChar c = name.at(pos);
        const bool dot = c == QLatin1Char('.');
        const QChar up = upper(c);
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (size_t i = 0; i < n; ++i) {
            if (!current[qsizetype(i)])
                continue;
            const Step& s = m_steps[i];
            switch (s.token) {
            case Token::Literal:
                if (up == s.ch)
                    next[qsizetype(i + 1)] = any = 1;
                break;
            case Token::Star:
                next[qsizetype(i)] = any = 1;
                break;
            case Token::DosStar:
                // Eats anything but the name's last dot.
                if (!dot || pos < lastDot)
                    next[qsizetype(i)] = any = 1;
                break;
            case Token::DosQm:
                if (!dot)
                    next[qsizetype(i + 1)] = any = 1;
                break;
            case Token::DosDot:
                if (dot)
                    next[qsizetype(i + 1)] = any = 1;
                break;
            }
        }
        if (!any)
            return false;
        close(next, pos + 1);
        std::swap(current, next);
    }
    return current[qsizetype(n)] != 0;
}

} // namespace duv
