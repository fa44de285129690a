#pragma once
// Windows-style INI files: sections and keys match without case, the value is the rest of
// the line after "=" (blanks around it trimmed, one pair of enclosing quotes removed), and
// nothing is escaped. Writing changes only the line of the key, so comments, other sections
// and their order survive. Lines end with CR LF.
#include <QString>
#include <QStringList>

namespace duv {

class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString& path) { load(path); }

    // Reads the file; a missing or unreadable file gives an empty one. False when unreadable.
    bool load(const QString& path);
    bool save(const QString& path, QString* error = nullptr) const;

    QString value(const QString& section, const QString& key,
                  const QString& fallback = QString()) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QString text() const;
    void setText(const QString& text);

private:
    int sectionLine(const QString& section) const;
    int keyLine(int sectionStart, const QString& key) const;

    QStringList m_lines;
};

// One value from a file on disk: what a single read of a setting needs.
QString ReadIniValue(const QString& path, const QString& section, const QString& key,
                     const QString& fallback = QString());
// Changes one value in the file on disk, creating file and section as needed.
bool WriteIniValue(const QString& path, const QString& section, const QString& key,
                   const QString& value, QString* error = nullptr);

} // namespace duv
