/*
 * Turns planner items into iCalendar text and back, and runs the export and import dialogs around
 * that. Writing builds each content line from an item and folds it as UTF-8 bytes. Reading undoes
 * the folding, splits each line into name, parameters and value, and collects these into an item
 * until its event ends. The two directions mirror each other in escaping, time format and keys, so
 * a change to one side needs the matching change on the other. Import hands the resulting items to
 * the planner to merge.
 */
#include "pim/planner/PlannerICal.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

namespace duv {

namespace {

// Holds no zone: writing a UTC time appends the "Z" itself, and reading one removes it before
// parsing. 5 March 2024, 14:00 reads 20240305T140000.
const QString kLocalTime = QStringLiteral("yyyyMMdd'T'HHmmss");

// Works in one pass, so backslashes it adds are not escaped again. CRLF, a lone CR and a lone LF
// each become a single \n sequence.
QString escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char(';'))
            out += QStringLiteral("\\;");
        else if (c == QLatin1Char(','))
            out += QStringLiteral("\\,");
        else if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                 text.at(i + 1) == QLatin1Char('\n'))
            continue; // the LF that follows writes the break
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

// Reads each backslash together with the character after it. An escaped backslash followed by the
// letter n thus stays a backslash and an n, where replacing sequences one kind after another could
// make it a line break. A backslash at the very end is kept.
QString unescapeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == QLatin1Char('n') || next == QLatin1Char('N'))
            out += QLatin1Char('\n'); // line breaks as the item editor makes them
        else
            out += next;
    }
    return out;
}

// Content lines are folded at 75 octets without splitting a UTF-8 character.
void appendFolded(QByteArray& out, const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    int start = 0;
    int limit = 75;
    while (bytes.size() - start > limit) {
        int cut = start + limit;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a
        // character's first byte. That is three bytes at most, so each round still makes progress.
        while (cut > start && (quint8(bytes.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += bytes.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        limit = 74; // the leading blank of a continuation counts
    }
    out += bytes.mid(start);
    out += "\r\n";
}

// One content line taken apart. The name and the parameter names are in upper case for comparing;
// the value is exactly as read, so users trim or unescape it as its type needs.
struct Property
{
    QString name;
    QMap<QString, QString> params;
    QString value;
};

// Splits DTSTART;TZID=Europe/Berlin:20240305T090000 into the name DTSTART, the parameter TZID with
// Europe/Berlin, and the value after the colon. A line without such a colon gives nullopt, which
// the reader skips.
std::optional<Property> parseProperty(const QString& line)
{
    // The value starts at the first colon outside a quoted parameter value.
    bool quoted = false;
    int colon = -1;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"'))
            quoted = !quoted;
        else if (line.at(i) == QLatin1Char(':') && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0)
        return std::nullopt;
    Property property;
    property.value = line.mid(colon + 1);
    const QStringList head = line.left(colon).split(QLatin1Char(';'));
    property.name = head.first().trimmed().toUpper();
    for (int i = 1; i < head.size(); ++i) {
        const int eq = head.at(i).indexOf(QLatin1Char('='));
        // Parts without an equals sign, or with nothing before it, are dropped.
        if (eq > 0) {
            QString value = head.at(i).mid(eq + 1);
            // The length check matters for a value of one quote character, which both starts and
            // ends with a quote.
            if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')) &&
                value.size() >= 2)
                value = value.mid(1, value.size() - 2);
            property.params.insert(head.at(i).left(eq).trimmed().toUpper(), value);
        }
    }
    return property;
}

// A DATE or DATE-TIME value as local time; UTC ("Z") and TZID times are converted.
QDateTime parseTime(const Property& property, bool* dateOnly = nullptr)
{
    const QString value = property.value.trimmed();
    // Set first, so the caller's flag is defined on every return, including those for unreadable
    // times.
    if (dateOnly)
        *dateOnly = false;
    // Eight characters are taken as a date even without VALUE=DATE. With that parameter a longer
    // value is cut to its first eight characters, so its time of day is ignored.
    if (value.size() == 8 ||
        property.params.value(QStringLiteral("VALUE")).toUpper() == QLatin1String("DATE")) {
        const QDate date = QDate::fromString(value.left(8), QStringLiteral("yyyyMMdd"));
        if (dateOnly)
            *dateOnly = true;
        return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
    }
    if (value.endsWith(QLatin1Char('Z'))) {
        QDateTime utc = QDateTime::fromString(value.chopped(1), kLocalTime);
        if (!utc.isValid())
            return {};
        // Keeps the clock reading and only relabels it as UTC; the conversion comes in the next
        // step. 20240305T140000Z becomes 15:00 where local time is an hour ahead of UTC.
        utc.setTimeSpec(Qt::UTC);
        return utc.toLocalTime();
    }
    QDateTime time = QDateTime::fromString(value, kLocalTime);
    if (!time.isValid())
        return {};
    const QByteArray zone = property.params.value(QStringLiteral("TZID")).toUtf8();
    if (!zone.isEmpty()) {
        const QTimeZone tz(zone);
        // A zone name that Qt doesn't know leaves the reading as local time instead of losing the
        // event. For a known one, setTimeZone keeps the clock reading and toLocalTime then
        // converts it.
        if (tz.isValid()) {
            time.setTimeZone(tz);
            return time.toLocalTime();
        }
    }
    return time;
}

// RFC 5545 durations such as "PT1H30M", "P1D" or "-PT15M". Longer than a century is no
// planner item's length but a damaged or hostile file: refused, like any unreadable value.
std::optional<qint64> parseDurationSeconds(const QString& text)
{
    // Group 1 is the sign; groups 2 to 6 are the weeks, days, hours, minutes and seconds.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-])?P(?:(\d+)W)?(?:(\d+)D)?(?:T(?:(\d+)H)?(?:(\d+)M)?(?:(\d+)S)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed().toUpper());
    if (!m.hasMatch())
        return std::nullopt;
    // 3,162,240,000 seconds, more than a 32-bit int holds, hence the 64-bit arithmetic from the
    // first factor on.
    constexpr qint64 kLongest = qint64(100) * 366 * 86400;
    // Seconds per unit, in the order of the pattern's groups: units[i] belongs to group i + 2.
    // PT1H30M adds 1 * 3600 and 30 * 60, giving 5400.
    const qint64 units[] = {7 * 86400, 86400, 3600, 60, 1};
    qint64 seconds = 0;
    for (int i = 0; i < 5; ++i) {
        const QString digits = m.captured(i + 2);
        if (digits.isEmpty())
            continue;
        bool ok = false;
        const qint64 count = digits.toLongLong(&ok);
        // Bounded before multiplying, so neither the product nor the sum can overflow.
        if (!ok || count > kLongest / units[i])
            return std::nullopt;
        seconds += count * units[i];
    }
    // Parts that each pass the check above can still add up to too much: P36600DT1S is one second
    // over.
    if (seconds > kLongest)
        return std::nullopt;
    return m.captured(1) == QLatin1String("-") ? -seconds : seconds;
}

// The recurrence as an RRULE value. A yearly event on 29 February falls on the last day of
// February in the other years.
QString recurrenceRule(const PlannerItem& item)
{
    using R = PlannerItem::Recurrence;
    // An empty result means no repetition, and WriteICalendar then leaves out the RRULE line.
    switch (item.recurrence) {
    case R::None:
        return {};
    case R::Hourly:
        return QStringLiteral("FREQ=HOURLY");
    case R::Daily:
        return QStringLiteral("FREQ=DAILY");
    case R::Weekly:
        return QStringLiteral("FREQ=WEEKLY");
    case R::Monthly:
        return QStringLiteral("FREQ=MONTHLY");
    case R::Yearly:
        // Under RFC 5545 a plain yearly rule skips years in which the date doesn't exist; -1
        // counts back from the month's end, so it fits each year.
        if (item.start.date().month() == 2 && item.start.date().day() == 29)
            return QStringLiteral("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1");
        return QStringLiteral("FREQ=YEARLY");
    }
    return {};
}

// Only the frequency is taken over: FREQ=WEEKLY;COUNT=5 gives Weekly. A rule without a frequency
// known here, such as FREQ=SECONDLY, gives None.
PlannerItem::Recurrence recurrenceOf(const QString& rule)
{
    using R = PlannerItem::Recurrence;
    for (const QString& part : rule.toUpper().split(QLatin1Char(';'))) {
        if (!part.startsWith(QLatin1String("FREQ=")))
            continue;
        const QString freq = part.mid(5).trimmed();
        if (freq == QLatin1String("HOURLY"))
            return R::Hourly;
        if (freq == QLatin1String("DAILY"))
            return R::Daily;
        if (freq == QLatin1String("WEEKLY"))
            return R::Weekly;
        if (freq == QLatin1String("MONTHLY"))
            return R::Monthly;
        if (freq == QLatin1String("YEARLY"))
            return R::Yearly;
    }
    return R::None;
}

// Gives an event the key that decides whether a merge can recognise it again. A UID in braced GUID
// form is kept in upper case, so differences in case don't make a second key.
QString keyForUid(const QString& uid)
{
    static const QRegularExpression own(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    const QString upper = uid.trimmed().toUpper();
    if (own.match(upper).hasMatch())
        return upper;
    // Events with a blank UID each get a fresh key; hashing the empty text would give them all the
    // same one.
    if (uid.trimmed().isEmpty())
        return PlannerItems::newKey();
    // Name-based: the same foreign UID always gives the same key.
    static const QUuid space(
        QStringLiteral("{6ba7b811-9dad-11d1-80b4-00c04fd430c8}")); // URL namespace
    // Hashes the trimmed UID in its own case, so foreign UIDs that differ only in case get
    // different keys.
    return QUuid::createUuidV5(space, uid.trimmed()).toString(QUuid::WithBraces).toUpper();
}

} // namespace

// Emits lines in the order calendar, events, calendar end. The stamp comes from the caller, so the
// output depends on the arguments alone, apart from the zone used to convert the stamp.
QByteArray WriteICalendar(const QList<PlannerItem>& items, const QDateTime& stamp)
{
    QByteArray out;
    appendFolded(out, QStringLiteral("BEGIN:VCALENDAR"));
    appendFolded(out, QStringLiteral("VERSION:2.0"));
    appendFolded(out, QStringLiteral("PRODID:-//DUV Belvix//Planner//EN"));
    // Converted before formatting, because the format shows no zone and the "Z" claims UTC.
    const QString stampText = stamp.toUTC().toString(kLocalTime) + QLatin1Char('Z');
    for (const PlannerItem& item : items) {
        appendFolded(out, QStringLiteral("BEGIN:VEVENT"));
        appendFolded(out, QStringLiteral("UID:") + escapeText(item.key));
        appendFolded(out, QStringLiteral("DTSTAMP:") + stampText);
        // A DATE end is exclusive in iCalendar: a whole-day item on 5 March has to end on 6 March,
        // which is also the end ReadICalendar fills in when there is none.
        if (item.allDay) {
            appendFolded(out, QStringLiteral("DTSTART;VALUE=DATE:") +
                                  item.start.date().toString(QStringLiteral("yyyyMMdd")));
            appendFolded(out, QStringLiteral("DTEND;VALUE=DATE:") +
                                  item.end.date().toString(QStringLiteral("yyyyMMdd")));
        } else {
            appendFolded(out, QStringLiteral("DTSTART:") + item.start.toString(kLocalTime));
            appendFolded(out, QStringLiteral("DTEND:") + item.end.toString(kLocalTime));
        }
        if (const QString rule = recurrenceRule(item); !rule.isEmpty())
            appendFolded(out, QStringLiteral("RRULE:") + rule);
        appendFolded(out, QStringLiteral("SUMMARY:") + escapeText(item.subject));
        if (!item.notes.isEmpty())
            appendFolded(out, QStringLiteral("DESCRIPTION:") + escapeText(item.notes));
        appendFolded(out, QStringLiteral("END:VEVENT"));
    }
    appendFolded(out, QStringLiteral("END:VCALENDAR"));
    return out;
}

// Walks the lines once, with inEvent and nested telling whose properties they are. Properties may
// come in any order, so the end, the whole-day flag and a missing key are settled only at
// END:VEVENT. An event that is never closed is not added.
std::optional<QList<PlannerItem>> ReadICalendar(const QByteArray& bytes, QString* error)
{
    // Unfold: a line break followed by a blank or tab continues the line.
    QString text = DecodeText(bytes);
    // CRLF goes first; otherwise its CR would turn into a second line break and the blank that
    // marks a folded line would no longer be found as intended.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QStringLiteral("\n "), QString());
    text.replace(QStringLiteral("\n\t"), QString());
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // Set by BEGIN:VCALENDAR, so a calendar without events gives an empty list and not an error.
    bool calendar = false;
    bool inEvent = false;
    int nested = 0; // components inside an event (alarms) whose properties are not the event's
    QList<PlannerItem> items;
    PlannerItem item;
    bool dateOnlyStart = false;
    bool hasEnd = false;
    bool hasDuration = false;
    qint64 duration = 0;
    for (const QString& line : lines) {
        const std::optional<Property> property = parseProperty(line);
        if (!property)
            continue;
        const QString value = property->value.trimmed().toUpper();
        if (property->name == QLatin1String("BEGIN")) {
            if (value == QLatin1String("VCALENDAR"))
                calendar = true;
            else if (value == QLatin1String("VEVENT") && !inEvent) {
                // Clears what the previous event left behind. The old duration may stay, since it
                // is read only when hasDuration is set.
                inEvent = true;
                nested = 0;
                item = PlannerItem();
                // Makes an event without SUMMARY end up with an empty subject, whatever a new item
                // starts with.
                item.subject.clear();
                dateOnlyStart = false;
                hasEnd = false;
                hasDuration = false;
            } else if (inEvent)
                ++nested;
            continue;
        }
        if (property->name == QLatin1String("END")) {
            // Counted without comparing names: inside an event each BEGIN adds one and each END
            // takes one away, so an alarm's END can't close the event.
            if (inEvent && nested > 0) {
                --nested;
            } else if (inEvent && value == QLatin1String("VEVENT")) {
                inEvent = false;
                if (!item.start.isValid())
                    continue;
                if (!hasEnd) {
                    // Without an end: the duration, a whole day for a date, else no length.
                    item.end = hasDuration ? item.start.addSecs(duration)
                                           : (dateOnlyStart ? item.start.addDays(1) : item.start);
                }
                // Catches a DTEND before the start and a negative DURATION alike; the item then
                // has no length.
                if (item.end < item.start)
                    item.end = item.start;
                item.allDay = dateOnlyStart;
                if (item.key.isEmpty())
                    item.key = PlannerItems::newKey();
                items << item;
            }
            continue;
        }
        if (!inEvent || nested > 0)
            continue;
        if (property->name == QLatin1String("UID")) {
            // Unescaped first, since the writer escapes the key like any other text.
            item.key = keyForUid(unescapeText(property->value));
        } else if (property->name == QLatin1String("DTSTART")) {
            item.start = parseTime(*property, &dateOnlyStart);
        } else if (property->name == QLatin1String("DTEND")) {
            item.end = parseTime(*property);
            // An unreadable DTEND counts as missing, so the duration or the default length
            // applies.
            hasEnd = item.end.isValid();
        } else if (property->name == QLatin1String("DURATION")) {
            if (const auto seconds = parseDurationSeconds(property->value)) {
                duration = *seconds;
                hasDuration = true;
            }
        } else if (property->name == QLatin1String("RRULE")) {
            item.recurrence = recurrenceOf(property->value);
        } else if (property->name == QLatin1String("SUMMARY")) {
            item.subject = unescapeText(property->value);
        } else if (property->name == QLatin1String("DESCRIPTION")) {
            item.notes = unescapeText(property->value);
        }
    }
    if (!calendar) {
        if (error)
            *error = QStringLiteral("The file is not an iCalendar file.");
        return std::nullopt;
    }
    return items;
}

// An empty result covers both cancelling and a failed write, so callers can stop without showing
// anything more.
QString SaveICalendarAs(const QString& title, const QList<PlannerItem>& items)
{
    QString path = dialogs().saveFileName(
        title, ProgramFolder(), QStringLiteral("iCalendar files (*.ics)"), QStringLiteral("ics"));
    if (path.isEmpty())
        return {};
    // Adds the extension only when it is absent in any case: "plan.ICS" stays as it is.
    if (!path.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive))
        path += QStringLiteral(".ics");
    QString error;
    if (!WriteFileAtomic(path, WriteICalendar(items, QDateTime::currentDateTime()), &error)) {
        dialogs().showError(QStringLiteral("Could not write \"%1\": %2").arg(path, error));
        return {};
    }
    return path;
}

void ExportPlannerICalendar(PlannerItems& items)
{
    const QString path = SaveICalendarAs(QStringLiteral("Export to iCalendar"), items.allItems());
    if (!path.isEmpty())
        dialogs().showMessage(QStringLiteral("Planner saved as iCalendar: ") + path);
}

void ImportPlannerICalendar(PlannerItems& items)
{
    const QString path =
        dialogs().openFileName(QStringLiteral("Import iCalendar"), ProgramFolder(),
                               QStringLiteral("iCalendar files (*.ics);;All files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, &error);
    // Stays empty when reading the file fails as well as when its content is no calendar, so one
    // check below handles both, with the reason in the shared error string.
    std::optional<QList<PlannerItem>> events;
    if (bytes)
        events = ReadICalendar(*bytes, &error);
    if (!events) {
        dialogs().showError(QStringLiteral("Could not import \"%1\": %2").arg(path, error));
        return;
    }
    int added = 0;
    int updated = 0;
    // The counts are reported only when mergeItems returns true.
    if (items.mergeItems(*events, &added, &updated))
        dialogs().showMessage(QStringLiteral("iCalendar import: %1 new item(s), %2 updated.")
                                  .arg(added)
                                  .arg(updated));
}

} // namespace duv
