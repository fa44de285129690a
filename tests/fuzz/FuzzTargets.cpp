#include "tests/fuzz/FuzzTargets.h"

#include "filetools/FtpSession.h"
#include "pim/holidays/HolidaysPage.h"
#include "pim/passwords/PasswordTableFile.h"
#include "pim/planner/PlannerICal.h"
#include "pim/todo/ToDoFile.h"
#include "platform/IniFile.h"
#include "platform/Secrets.h"
#include "platform/TextFile.h"
#include "store/CommaText.h"
#include "store/GridTable.h"
#include "store/Lists.h"
#include "store/TableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtGlobal>
#include <array>

namespace duv::fuzz {

namespace {

QByteArrayView bytesOf(const uint8_t* data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}

void require(bool promise, const char* what)
{
    if (!promise)
        qFatal("broken promise: %s", what);
}

// A folder of this process for the readers that take a path; made again should a test's
// clean-up have removed it.
QString scratchPath(const QString& name)
{
    static QTemporaryDir dir;
    QDir().mkpath(dir.path());
    return dir.filePath(name);
}

void writeScratch(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file opens");
    require(file.write(bytes.data(), bytes.size()) == bytes.size(), "the scratch file is written");
}

// A line break in a cell comes back as CR LF however it was stored (CR LF, CR, LF or the
// line tab that keeps a record on one line).
QString sameBreaks(QString cell)
{
    cell.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cell.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    cell.replace(QChar(11), QLatin1Char('\n'));
    return cell;
}

// What a save and a load do to a table: the encoded bytes decode to the same cells.
void requireTableRoundTrip(const GridTable& table)
{
    const QByteArray encoded = EncodeTable(table);
    GridTable back(table.designColumnCount()); // read as the program reads its own table
    // A first cell that starts with U+FEFF keeps it: the file's writer puts a mark before it.
    const QString text =
        QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
            .decode(encoded);
    const LoadResult result = DecodeTableInto(back, text);
    require(result == LoadResult::Loaded, "a written table loads");
    require(back.rowCount() == table.rowCount(), "a written table keeps its rows");
    require(back.columnCount() == table.columnCount(), "a written table keeps its columns");
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.columnCount(); ++c)
            require(sameBreaks(back.cell(r, c)) == sameBreaks(table.cell(r, c)),
                    "a written table keeps its cells");
}

// A lone surrogate (text decoded from a damaged UTF-16 file keeps it) has no UTF-8 form: a
// write replaces it (QString::toUtf8 puts "?"). The rest of the text must come back as it was.
QString asWritten(const QString& text)
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
        .decode(text.toUtf8());
}

QStringList asWritten(QStringList lines)
{
    for (QString& line : lines)
        line = asWritten(line);
    return lines;
}

} // namespace

int fuzzTables(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes = bytesOf(data, size);
    // As a file: whatever loads is written back and loads again the same.
    GridTable loaded(5);
    if (DecodeTableInto(loaded, DecodeText(bytes)) == LoadResult::Loaded)
        requireTableRoundTrip(loaded);

    // As cells: the first byte gives the columns, U+001F separates the cells, row by row from
    // the header row on.
    if (size == 0)
        return 0;
    const int columns = 1 + data[0] % 6;
    const QStringList cells = QString::fromUtf8(bytes.sliced(1)).split(QChar(0x1F));
    QList<QStringList> rows;
    for (qsizetype i = 0; i < cells.size(); i += columns)
        rows << cells.mid(i, columns);
    GridTable table(columns);
    table.replaceRows(std::move(rows), columns);
    requireTableRoundTrip(table);
    return 0;
}

int fuzzToDo(const uint8_t* data, size_t size)
{
    const ToDoDecoded decoded = DecodeToDoList(bytesOf(data, size).toByteArray());
    // The tasks read, written in the encoding they came in, read and write the same again.
    const QByteArray written = EncodeToDoList(decoded.tasks, decoded.encoding);
    const ToDoDecoded again = DecodeToDoList(written);
    require(again.error.isEmpty(), "a written list reads whole");
    require(again.tasks.size() == decoded.tasks.size(), "a written list keeps its tasks");
    require(EncodeToDoList(again.tasks, again.encoding) == written,
            "a written list writes the same bytes again");
    return 0;
}

int fuzzIni(const uint8_t* data, size_t size)
{
    IniFile ini;
    ini.setText(DecodeText(bytesOf(data, size)));
    const QString text = ini.text();
    IniFile again;
    again.setText(text);
    require(again.text() == text, "an INI text reads back as written");

    // Every key found reads a value, and takes a new one. Only the first few: the look-ups
    // are linear in the file, as they may be.
    const QStringList sections = ini.sections().mid(0, 8);
    for (const QString& section : sections)
        for (const QString& key : ini.keys(section).mid(0, 8)) {
            ini.value(section, key);
            ini.setValue(section, key, QStringLiteral("fuzz value"));
            require(ini.value(section, key) == QLatin1String("fuzz value"),
                    "a value set reads back");
        }
    return 0;
}

int fuzzICalendar(const uint8_t* data, size_t size)
{
    QString error;
    const auto items = ReadICalendar(bytesOf(data, size).toByteArray(), &error);
    if (!items) {
        require(!error.isEmpty(), "a refused calendar says why");
        return 0;
    }
    for (const PlannerItem& item : *items) {
        require(item.start.isValid(), "an imported item has a start");
        require(item.end >= item.start, "an imported item does not end before it starts");
        require(!item.key.isEmpty(), "an imported item has a key");
    }
    // Exported again, the items import with the same keys and texts.
    const auto back = ReadICalendar(WriteICalendar(*items, QDateTime::currentDateTime()), &error);
    require(back.has_value(), "an exported calendar imports");
    require(back->size() == items->size(), "an exported calendar keeps its items");
    for (qsizetype i = 0; i < items->size(); ++i) {
        require(back->at(i).key == items->at(i).key, "an exported item keeps its key");
        require(back->at(i).subject == items->at(i).subject, "an exported item keeps its subject");
        require(back->at(i).notes == items->at(i).notes, "an exported item keeps its notes");
        require(back->at(i).start == items->at(i).start, "an exported item keeps its start");
        require(back->at(i).end == items->at(i).end, "an exported item keeps its end");
    }
    return 0;
}

int fuzzCommaText(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(bytesOf(data, size));
    // Whatever a cell holds, its lines written again read back as they are.
    const QStringList lines = FromCommaText(text);
    require(FromCommaText(ToCommaText(lines)) == lines, "comma text read keeps its lines");
    // Any lines at all (U+001F separating them) survive writing and reading.
    const QStringList given = text.isEmpty() ? QStringList() : text.split(QChar(0x1F));
    require(FromCommaText(ToCommaText(given)) == given, "comma text written keeps its lines");
    return 0;
}

int fuzzLists(const uint8_t* data, size_t size)
{
    const QString path = scratchPath(QStringLiteral("list.txt"));
    writeScratch(path, bytesOf(data, size));
    const auto lines = ReadLineList(path);
    require(lines.has_value(), "a line list reads");
    ReadImageList(path);
    const auto entries = ReadReminderList(path);
    require(entries.has_value(), "a reminder list reads");

    // Written back over the file (keeping its encoding), the lists read the same.
    require(WriteReminderList(path, *entries), "a reminder list is written");
    require(ReadReminderList(path) == asWritten(*entries), "a reminder list reads back as written");
    writeScratch(path, bytesOf(data, size));
    require(WriteLineList(path, *lines), "a line list is written");
    require(ReadLineList(path) == asWritten(*lines), "a line list reads back as written");
    return 0;
}

int fuzzHolidays(const uint8_t* data, size_t size)
{
    GridTable year(HolidaysPage::ColumnCount);
    if (DecodeTableInto(year, DecodeText(bytesOf(data, size))) != LoadResult::Loaded)
        return 0;
    for (int row = 1; row < year.rowCount(); ++row) {
        for (const int y : {HolidaysPage::kFirstYear, 2024, HolidaysPage::kLastYear}) {
            const QDate date = HolidaysPage::holidayDate(year.cell(row, HolidaysPage::ColDate), y);
            require(!date.isValid() || date.year() == y, "a holiday falls in its year");
        }
        HolidaysPage::typeColour(year.cell(row, HolidaysPage::ColType));
    }
    return 0;
}

int fuzzSecrets(const uint8_t* data, size_t size)
{
    const QString text = DecodeText(bytesOf(data, size));
    IsPasswordHash(text);
    PasswordHashDamage(text);
    IsProtectedValue(text);
    UnprotectValue(text);
    // Whatever text is protected opens again as itself.
    if (const auto protectedText = ProtectValue(text))
        require(UnprotectValue(*protectedText) == asWritten(text),
                "a protected value opens as itself");

    // The password table file: protected or plain, or neither.
    const QString path = scratchPath(QStringLiteral("PasswordKeeper.csv"));
    writeScratch(path, bytesOf(data, size));
    GridTable table(4);
    QString error;
    PasswordFileKind kind = PasswordFileKind::Missing;
    const LoadResult result = LoadPasswordTable(table, path, &error, &kind);
    require(result != LoadResult::Unreadable || !error.isEmpty(),
            "an unreadable password list says why");
    return 0;
}

int fuzzTextDecoding(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes = bytesOf(data, size);
    const TextEncoding detected = DetectEncoding(bytes);
    TextEncoding encoding = TextEncoding::Utf8;
    const QString text = DecodeText(bytes, &encoding);
    require(encoding == detected, "decoding finds the encoding detection finds");
    // A file from Windows or a plain UTF-8 file is written back byte for byte.
    if (encoding == TextEncoding::Windows1252 || encoding == TextEncoding::Utf8)
        require(EncodeText(text, encoding) == bytes, "text is written back as it was read");

    TextEncoding fieldEncoding = TextEncoding::Utf8;
    const QString field = DecodeTextField(bytes, &fieldEncoding);
    require(EncodeTextField(field, fieldEncoding) == bytes, "a field is written back as read");
    return 0;
}

int fuzzFtpNames(const uint8_t* data, size_t size)
{
    const QStringList names = FtpSession::listedNames(bytesOf(data, size));
    const QString folder = QStringLiteral("/home/user/Downloads");
    for (const QString& name : names) {
        require(!name.isEmpty(), "a listed name is not empty");
        require(!name.contains(QLatin1Char('\n')), "a listed name is one line");
        // A name accepted for a download lands in the folder it is fetched into.
        if (FtpSession::isPlainFileName(name))
            require(QFileInfo(QDir::cleanPath(folder + QLatin1Char('/') + name)).path() == folder,
                    "a plain name stays in its folder");
    }
    return 0;
}

std::span<const Target> targets()
{
    static constexpr std::array<Target, 10> all{{
        {"tables", fuzzTables},
        {"todo", fuzzToDo},
        {"ini", fuzzIni},
        {"icalendar", fuzzICalendar},
        {"commatext", fuzzCommaText},
        {"lists", fuzzLists},
        {"holidays", fuzzHolidays},
        {"secrets", fuzzSecrets},
        {"textdecoding", fuzzTextDecoding},
        {"ftpnames", fuzzFtpNames},
    }};
    return all;
}

} // namespace duv::fuzz
