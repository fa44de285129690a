/*
 * Keeps an INI file as a list of raw lines and parses them again on each lookup, so no index can
 * fall out of step with the text. Reading finds the section's header, then scans for the key up to
 * the next header. Writing replaces or inserts lines in the same list, and nothing reaches the
 * disk until save joins them again.
 */
#include "platform/IniFile.h"

#include "platform/TextFile.h"

namespace duv {

namespace {

// Text after the first closing bracket is ignored: in "[Main] x" the bracket is at index 5, so
// mid(1, 4) gives "Main". Without a closing bracket the line is no header and does not end a
// section.
bool isSectionHeader(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

// Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c". When it returns
// false, both outputs are left untouched.
bool splitKey(const QString& line, QString* key, QString* value)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    const QString k = line.left(eq).trimmed();
    if (k.isEmpty() || k.startsWith(QLatin1Char(';')))
        return false;
    *key = k;
    QString v = line.mid(eq + 1).trimmed();
    // The size test keeps a lone quote character from counting as both opening and closing quote.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

} // namespace

bool IniFile::load(const QString& path)
{
    m_lines.clear();
    QString error;
    const auto text = ReadTextFile(path, &error);
    if (text)
        setText(*text);
    // No text and no error message counts as success with no lines, which lets WriteIniValue start
    // a new file.
    return text.has_value() || error.isEmpty();
}

void IniFile::setText(const QString& text)
{
    m_lines = SplitLines(text);
    // Marks are no part of the first key: a file saved by editors that each add one may start
    // with several, and text() must read back as itself.
    while (!m_lines.isEmpty() && m_lines.front().startsWith(QChar(0xFEFF)))
        m_lines.front().remove(0, 1);
}

QString IniFile::text() const
{
    QString out;
    for (const QString& line : m_lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

bool IniFile::save(const QString& path, QString* error) const
{
    return WriteTextFile(path, text(), error);
}

// The first match wins, so a later section of the same name is not searched for keys.
int IniFile::sectionLine(const QString& section) const
{
    QString name;
    for (int i = 0; i < m_lines.size(); ++i)
        if (isSectionHeader(m_lines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::keyLine(int sectionStart, const QString& key) const
{
    QString k, v;
    for (int i = sectionStart + 1; i < m_lines.size() && !isSectionHeader(m_lines[i]); ++i)
        if (splitKey(m_lines[i], &k, &v) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const
{
    const int s = sectionLine(section);
    if (s < 0)
        return fallback;
    const int line = keyLine(s, key);
    if (line < 0)
        return fallback;
    QString k, v;
    // keyLine has already parsed this line, so the split succeeds. A key with nothing after the
    // equals sign gives an empty string, not the fallback.
    splitKey(m_lines[line], &k, &v);
    return v;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString entry = key + QLatin1Char('=') + value;
    int s = sectionLine(section);
    if (s < 0) {
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        return;
    }
    const int line = keyLine(s, key);
    if (line >= 0) {
        // The key keeps the spelling the file gave it, as Windows does.
        QString k, v;
        splitKey(m_lines[line], &k, &v);
        m_lines[line] = k + QLatin1Char('=') + value;
        return;
    }
    // After the section's last non-blank line, so a blank separator line stays last.
    int insertAt = s + 1;
    // With the header at index 0, "a=1" at 1, a blank at 2 and the next header at 3, insertAt ends
    // as 2 and the blank moves to 3.
    for (int i = s + 1; i < m_lines.size() && !isSectionHeader(m_lines[i]); ++i)
        if (!m_lines[i].trimmed().isEmpty())
            insertAt = i + 1;
    m_lines.insert(insertAt, entry);
}

QStringList IniFile::sections() const
{
    QStringList out;
    QString name;
    for (const QString& line : m_lines)
        if (isSectionHeader(line, &name))
            out << name;
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const int s = sectionLine(section);
    QString k, v;
    // For a missing section s is -1, and the s >= 0 test stops the loop before it lists keys from
    // the top of the file.
    for (int i = s + 1; s >= 0 && i < m_lines.size() && !isSectionHeader(m_lines[i]); ++i)
        if (splitKey(m_lines[i], &k, &v))
            out << k;
    return out;
}

QString ReadIniValue(const QString& path, const QString& section, const QString& key,
                     const QString& fallback)
{
    return IniFile(path).value(section, key, fallback);
}

bool WriteIniValue(const QString& path, const QString& section, const QString& key,
                   const QString& value, QString* error)
{
    IniFile ini;
    if (!ini.load(path)) {
        // Never replace a file we could not read with one holding a single key.
        if (error)
            *error = QStringLiteral("Cannot read \"%1\"").arg(path);
        return false;
    }
    ini.setValue(section, key, value);
    return ini.save(path, error);
}

} // namespace duv
