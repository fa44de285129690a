/*
 * Turns vCard bytes into contacts and contacts into vCard bytes. Reading runs in stages: unfold
 * joins physical lines into logical ones, parseLine takes each apart into a Property, and
 * readProperty copies the values it knows into the contact open between BEGIN and END. Writing
 * goes the other way: WriteVCards escapes the texts, writeProperty joins each value to its
 * property name, and FoldVCardLine cuts the finished bytes. Order matters on both sides:
 * structured values are split before they are unescaped, and escaped before they are joined.
 */
#include "services/VCard.h"

#include "platform/TextFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>
#include <QStringList>

namespace duv {

namespace {

// Counted in UTF-8 bytes without the line break; the leading blank of a continuation line is part
// of the count.
constexpr int kFoldOctets = 75;

// A property line taken apart: its name (group dropped, upper case), its parameters (names
// upper case, values as written) and its raw value.
struct Property
{
    QString name;
    // A null value, as opposed to an empty one, marks a parameter written without an equals sign;
    // types() relies on the difference.
    QList<QPair<QString, QString>> parameters;
    QString value;

    // Every TYPE value, lower case, whether given as TYPE=a,b, TYPE=a;TYPE=b, a quoted list
    // or as vCard 2.1's bare words.
    QStringList types() const
    {
        QStringList all;
        for (const auto& [key, value] : parameters) {
            if (key == QLatin1String("TYPE")) {
                QString v = value;
                v.remove(QLatin1Char('"'));
                for (const QString& t : v.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    all << t.trimmed().toLower();
            } else if (value.isNull()) {
                // A bare word is stored as the key: TEL;HOME yields "home", and PHOTO;BASE64
                // yields "base64", which readPhoto looks for.
                all << key.toLower();
            }
        }
        return all;
    }
    // Gives the value of the first parameter of that name, or a null string if there is none. The
    // key has to be passed in upper case, as parseLine stores it.
    QString parameter(const char* key) const
    {
        for (const auto& [k, v] : parameters)
            if (k == QLatin1String(key))
                return v;
        return {};
    }
};

// Splits at the separator where it is not escaped by a backslash; the parts stay escaped.
QStringList splitEscaped(const QString& value, QChar separator)
{
    // A backslash and the character after it are copied as a pair, so "a\;b;c" gives "a\;b" and
    // "c". Even an empty value gives one part, so the first part can be read without a check.
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            part += c;
            part += value.at(++i);
        } else if (c == separator) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

// Undoes the escaping of one text: \n and \N become a line break, any other escaped character
// stands for itself, and a lone backslash at the end is kept. A structured value must go through
// splitEscaped first, or its escaped separators could no longer be told from real ones.
QString unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        out += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(u'\n') : next;
    }
    return out;
}

// Writers may leave out trailing components, so an index past the end reads as empty.
QString component(const QStringList& parts, int index)
{
    return index < parts.size() ? unescape(parts.at(index)) : QString();
}

// Works on bytes because one character may need several codes, as in "=C3=A9". An equals sign that
// is not followed by a hex number of two characters is kept as it stands.
QByteArray decodeQuotedPrintable(const QByteArray& in)
{
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) == '=' && i + 2 < in.size()) {
            bool ok = false;
            const int byte = in.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += char(byte);
                i += 2;
                continue;
            }
        }
        out += in.at(i);
    }
    return out;
}

// The logical lines: a line break followed by a blank or a tab continues the line. Folding is
// undone on bytes, since some writers fold inside a UTF-8 character. A quoted-printable line
// of vCard 2.1 that ends in "=" goes on in the next line as well.
QList<QByteArray> unfold(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    QByteArray current;
    bool softBreak = false;
    const QList<QByteArray> physical = bytes.split('\n');
    for (QByteArray line : physical) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Until some text has been read there is no line to continue, so empty lines at the top
        // are dropped and a first line that begins with a blank is taken as it is.
        if (!lines.isEmpty() || !current.isEmpty()) {
            if (!line.isEmpty() && (line.at(0) == ' ' || line.at(0) == '\t')) {
                // Just one blank belongs to the fold; further ones are part of the value.
                current += line.mid(1);
                continue;
            }
            if (softBreak) {
                current += line;
                // The joined line still carries its parameters, so the encoding can be tested
                // again for each further line.
                softBreak = current.endsWith('=') && current.toUpper().contains("QUOTED-PRINTABLE");
                if (softBreak)
                    current.chop(1);
                continue;
            }
            lines << current;
        }
        current = line;
        // The encoding must be tested too, because base64 data may also end in "=", and its
        // padding must not swallow the next property.
        softBreak = current.endsWith('=') && current.toUpper().contains("QUOTED-PRINTABLE");
        if (softBreak)
            current.chop(1);
    }
    // The last line has no successor to push it out. After a final line break it is empty, and
    // parseLine turns it down.
    lines << current;
    return lines;
}

// For example, "item1.TEL;TYPE=cell:123" gives the name TEL, the parameter TYPE with the value
// "cell", and the value "123". A line without a usable colon, or with nothing before it, gives
// nullopt and is passed over by ReadVCards.
std::optional<Property> parseLine(const QByteArray& raw)
{
    // The value starts at the first colon outside a quoted parameter value.
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == '"')
            quoted = !quoted;
        else if (raw.at(i) == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon <= 0)
        return std::nullopt;
    const QString head = DecodeText(raw.left(colon));
    QByteArray valueBytes = raw.mid(colon + 1);

    Property p;
    const QStringList pieces = head.split(QLatin1Char(';'));
    p.name = pieces.first().section(QLatin1Char('.'), -1).trimmed().toUpper();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype eq = pieces.at(i).indexOf(QLatin1Char('='));
        if (eq < 0)
            p.parameters.append({pieces.at(i).trimmed().toUpper(), QString()});
        else
            p.parameters.append(
                {pieces.at(i).left(eq).trimmed().toUpper(), pieces.at(i).mid(eq + 1).trimmed()});
    }
    // The codes are turned back into bytes before the text is decoded, since the bytes of one
    // character may be spread over several codes.
    if (p.parameter("ENCODING").compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) ==
        0)
        valueBytes = decodeQuotedPrintable(valueBytes);
    p.value = DecodeText(valueBytes);
    return p;
}

// Accepts a data: URI marked as base64, or plain base64 announced by ENCODING or by a bare BASE64
// word. On anything else the contact stays as it was, so a later PHOTO line of the same card still
// gets its chance.
void readPhoto(const Property& p, VCardContact& contact)
{
    QString value = p.value.trimmed();
    QByteArray data;
    if (value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        // data:image/jpeg;base64,....
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        if (comma < 0 || !value.left(comma).contains(QLatin1String(";base64"), Qt::CaseInsensitive))
            return;
        data = QByteArray::fromBase64(value.mid(comma + 1).toLatin1());
    } else {
        const QString encoding = p.parameter("ENCODING").toLower();
        const bool base64 = encoding == QLatin1String("b") || encoding == QLatin1String("base64") ||
                            p.types().contains(QLatin1String("base64"));
        if (!base64)
            return; // a link to a picture elsewhere is not fetched
        // Lines indented by more than one blank leave some behind, as unfold takes off just the
        // first.
        value.remove(QLatin1Char(' '));
        data = QByteArray::fromBase64(value.toLatin1());
    }
    // Only a picture this program can show is kept; its own header names its format.
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    if (data.isEmpty() || !reader.canRead())
        return;
    contact.photo = data;
    contact.photoType = QString::fromLatin1(reader.format());
}

// For ORG, TITLE, EMAIL, URL, PHOTO and each phone slot the first filled value wins, while a later
// FN, N or NOTE replaces the earlier one. workAddress is kept by the caller across the lines of
// one card and tells whether the stored address is a work address.
void readProperty(const Property& p, VCardContact& c, bool& workAddress)
{
    const QString& n = p.name;
    if (n == QLatin1String("FN")) {
        c.formattedName = unescape(p.value);
    } else if (n == QLatin1String("N")) {
        const QStringList parts = splitEscaped(p.value, QLatin1Char(';'));
        c.familyName = component(parts, 0);
        c.givenName = component(parts, 1);
    } else if (n == QLatin1String("ORG")) {
        if (c.organization.isEmpty())
            c.organization = component(splitEscaped(p.value, QLatin1Char(';')), 0);
    } else if (n == QLatin1String("TITLE")) {
        if (c.title.isEmpty())
            c.title = unescape(p.value);
    } else if (n == QLatin1String("ADR")) {
        const bool work = p.types().contains(QLatin1String("work"));
        const bool haveOne =
            !(c.street + c.locality + c.region + c.postalCode + c.country).isEmpty();
        // A work address replaces a stored one of another type, then holds against all that
        // follow: home, work, work keeps the second, and home, other keeps the first.
        if (workAddress || (!work && haveOne))
            return;
        const QStringList parts = splitEscaped(p.value, QLatin1Char(';'));
        // Components 0 and 1, the post office box and the extended address, have no field in the
        // contact; WriteVCards leaves them empty.
        c.street = component(parts, 2);
        c.locality = component(parts, 3);
        c.region = component(parts, 4);
        c.postalCode = component(parts, 5);
        c.country = component(parts, 6);
        workAddress = work;
    } else if (n == QLatin1String("TEL")) {
        const QStringList types = p.types();
        QString value = unescape(p.value).trimmed();
        if (value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
            value = value.mid(4);
        // Fax is tested first, so a number typed "home,fax" goes to the fax slot instead of the
        // home phone. A number with none of the three types counts as a work phone.
        QString* slot = &c.workPhone;
        if (types.contains(QLatin1String("fax")))
            slot = &c.workFax;
        else if (types.contains(QLatin1String("cell")))
            slot = &c.mobilePhone;
        else if (types.contains(QLatin1String("home")))
            slot = &c.homePhone;
        if (slot->isEmpty())
            *slot = value;
    } else if (n == QLatin1String("EMAIL")) {
        if (c.email.isEmpty())
            c.email = unescape(p.value).trimmed();
    } else if (n == QLatin1String("URL")) {
        if (c.url.isEmpty())
            c.url = unescape(p.value).trimmed();
    } else if (n == QLatin1String("NOTE")) {
        c.note = unescape(p.value);
    } else if (n == QLatin1String("PHOTO")) {
        if (c.photo.isEmpty())
            readPhoto(p, c);
    }
}

// The value must already be escaped as its property needs, because separators are written as they
// come. Folding follows the conversion to UTF-8, since the limit counts bytes.
void writeProperty(QByteArray& out, const QString& head, const QString& value)
{
    out += FoldVCardLine((head + QLatin1Char(':') + value).toUtf8());
    out += "\r\n";
}

} // namespace

// Takes a single text or a single component, not a joined value, whose semicolons would be escaped
// as well.
QString EscapeVCardText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            // CR LF is one line break, so its LF is skipped here; otherwise "a\r\nb" would come
            // out with two.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\\n");
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

// The first piece holds up to 75 bytes and the others up to 74 after their blank: 160 ASCII bytes
// become 75, 74 and 11.
QByteArray FoldVCardLine(const QByteArray& line)
{
    QByteArray out;
    qsizetype start = 0;
    int room = kFoldOctets;
    while (line.size() - start > room) {
        qsizetype cut = start + room;
        // Never between the bytes of one UTF-8 character.
        while (cut > start && (uchar(line.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += line.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        room = kFoldOctets - 1; // the leading blank counts
    }
    out += line.mid(start);
    return out;
}

QByteArray WriteVCards(const QList<VCardContact>& contacts)
{
    QByteArray out;
    for (const VCardContact& c : contacts) {
        out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
        // FN is mandatory in a vCard, so it is made from the given and family names if empty;
        // trimming drops the blank left when one of them is missing.
        QString fn = c.formattedName;
        if (fn.isEmpty())
            fn = QStringList{c.givenName, c.familyName}.join(QLatin1Char(' ')).trimmed();
        writeProperty(out, QStringLiteral("FN"), EscapeVCardText(fn));
        // N has five components; the last three stay empty.
        writeProperty(out, QStringLiteral("N"),
                      EscapeVCardText(c.familyName) + QLatin1Char(';') +
                          EscapeVCardText(c.givenName) + QStringLiteral(";;;"));
        const auto text = [&out](const char* head, const QString& value) {
            if (!value.isEmpty())
                writeProperty(out, QLatin1String(head), EscapeVCardText(value));
        };
        text("ORG", c.organization);
        text("TITLE", c.title);
        // Each component is escaped by itself, so the semicolons that join them remain separators.
        if (!(c.street + c.locality + c.region + c.postalCode + c.country).isEmpty())
            writeProperty(out, QStringLiteral("ADR;TYPE=work"),
                          QStringLiteral(";;") +
                              QStringList{EscapeVCardText(c.street), EscapeVCardText(c.locality),
                                          EscapeVCardText(c.region), EscapeVCardText(c.postalCode),
                                          EscapeVCardText(c.country)}
                                  .join(QLatin1Char(';')));
        // The quotes keep the comma inside one parameter value; types() removes them again on
        // reading.
        text("TEL;TYPE=\"work,voice\"", c.workPhone);
        text("TEL;TYPE=\"work,fax\"", c.workFax);
        text("TEL;TYPE=cell", c.mobilePhone);
        text("TEL;TYPE=home", c.homePhone);
        text("EMAIL;TYPE=work", c.email);
        text("URL", c.url);
        text("NOTE", c.note);
        if (!c.photo.isEmpty()) {
            const QString type = c.photoType.isEmpty() ? QStringLiteral("jpeg") : c.photoType;
            // The semicolon and comma belong to the data: URI, so this value is not escaped, and
            // readPhoto does not unescape it.
            writeProperty(out, QStringLiteral("PHOTO"),
                          QStringLiteral("data:image/%1;base64,").arg(type) +
                              QString::fromLatin1(c.photo.toBase64()));
        }
        out += "END:VCARD\r\n";
    }
    return out;
}

QList<VCardContact> ReadVCards(const QByteArray& bytes)
{
    QList<VCardContact> contacts;
    std::optional<VCardContact> current;
    bool workAddress = false;
    for (const QByteArray& line : unfold(bytes)) {
        const std::optional<Property> p = parseLine(line);
        if (!p)
            continue;
        // A BEGIN inside an open card drops the unfinished one, and a card without an END is not
        // returned.
        if (p->name == QLatin1String("BEGIN") &&
            p->value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            current = VCardContact{};
            workAddress = false;
        } else if (p->name == QLatin1String("END") && current) {
            contacts << *current;
            current.reset();
        } else if (current) {
            readProperty(*p, *current, workAddress);
        }
    }
    return contacts;
}

} // namespace duv
